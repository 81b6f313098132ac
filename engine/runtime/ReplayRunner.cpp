/*
 * Runs one recorded session from engine start to shutdown and keeps the screen texts and step
 * counts for the caller to read afterwards. watchSteps has to come before run, which fills the
 * results that the getters return. Each run clears the results of the one before but keeps the
 * watched steps.
 */
#include "ReplayRunner.h"

#include "Config.h"
#include "DisplayManager.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Recorder.h"

#include <algorithm>  // std::find

namespace zk {

ReplayRunner::ReplayRunner(std::string path) : recording_path(path), steps_run(0), steps_recorded(0) {}

void ReplayRunner::watchSteps(const std::vector<int> &steps) { watched = steps; }

int ReplayRunner::startHeadless() {
    // The game manager reads the configuration afresh at start-up: headless is forced through it.
    Config &config = Config::getInstance();
    config.forceHeadless(true);
    int result = GameManager::getInstance().startUp();
    // Lifted whether or not the start succeeded, so a later start in this program is not forced
    // headless.
    config.forceHeadless(false);
    return result;
}

int ReplayRunner::run(const std::function<void()> &setup) {
    GameManager &game_manager = GameManager::getInstance();
    LogManager &log = LogManager::getInstance();
    screens.clear();
    final_screen.clear();
    steps_run = steps_recorded = 0;
    if (game_manager.isStarted()) {
        log.writeLog("ReplayRunner::run(): Error! the engine is already running.");
        return -1;
    }

    Recorder &recorder = Recorder::getInstance();
    // Must precede the start, during which the recorder begins its replay.
    recorder.setReplayFile(recording_path);
    if (startHeadless() != 0 || !recorder.isReplaying()) {
        log.writeLog("ReplayRunner::run(): Error! cannot replay '%s'.", recording_path.c_str());
        // Needed after a failed start too: managers that did start stay up until shutDown.
        game_manager.shutDown();
        return -1;
    }
    steps_recorded = recorder.getReplay().getEnd();
    recorder.setStepWatch([this](int step) {
        if (std::find(watched.begin(), watched.end(), step) != watched.end())
            screens[step] = DisplayManager::getInstance().getScreenText();
    });
    if (setup) setup();
    game_manager.run();
    steps_run = game_manager.getStepCount();
    final_screen = DisplayManager::getInstance().getScreenText();
    // With 400 steps recorded, a game that ends after 250 gives a warning and -1.
    bool whole = steps_run >= steps_recorded;
    if (!whole) {
        log.writeLog("ReplayRunner::run(): Warning! the game ended after %d of the %d recorded steps.",
                     steps_run, steps_recorded);
    }
    // The results above are read before this call, while the display is still up. It also sets the
    // game over flag, which the next line clears again.
    game_manager.shutDown();
    game_manager.setGameOver(false);
    // The screen text asked for ("ZELKOR_SCREEN") is the replay's result: without it the replay failed.
    if (game_manager.getExitStatus() != 0) return -1;
    return whole ? 0 : -1;
}

std::string ReplayRunner::getScreenText(int step) const {
    auto it = screens.find(step);
    // Looks up without inserting, so an unknown step leaves the map unchanged.
    return it == screens.end() ? "" : it->second;
}

std::string ReplayRunner::getFinalScreenText() const { return final_screen; }

int ReplayRunner::getStepsRun() const { return steps_run; }

int ReplayRunner::getStepsRecorded() const { return steps_recorded; }

}  // namespace zk
