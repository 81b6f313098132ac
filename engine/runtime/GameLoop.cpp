// The game loop: starting and stopping every manager in order, and running the steps. It sits above
// every other part of the engine, which the rest of the game manager (in core) knows nothing of.
#include "GameManager.h"

#include "Clock.h"
#include "Config.h"
#include "DisplayManager.h"
#include "EventStep.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LoopTimer.h"
#include "NetworkManager.h"
#include "PathManager.h"
#include "Recorder.h"
#include "ResourceManager.h"
#include "WorldManager.h"

#include <algorithm>  // std::min
#include <cerrno>     // EINTR
#include <cstdio>     // open_memstream, std::fwrite
#include <cstdlib>    // std::srand, std::free
#include <ctime>      // std::time, clock_gettime, clock_nanosleep
#include <new>        // std::bad_alloc
#include <stdexcept>  // std::length_error

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // emscripten_sleep
#endif

namespace zk {

namespace {

#ifdef __EMSCRIPTEN__
const bool YIELDS_EVERY_STEP = true;
#else
const bool YIELDS_EVERY_STEP = false;
#endif

const char *STARS = "****************************************************";

int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Sleeps until deadline (monotonic microseconds) unless a stop signal comes first. A signal
// interrupts the sleep at once; the short slices bound the wait when one lands just before a slice.
void sleepUntil(int64_t deadline) {
#ifdef __EMSCRIPTEN__
    // A page runs one thread: the game gives the browser its turn (drawing, input, the page's hooks)
    // for the rest of the step, and at least once a step, or the tab freezes.
    int64_t left = deadline - monotonicMicros();
    emscripten_sleep(left > 0 ? static_cast<unsigned>(left / 1000) : 0);
    return;
#endif
    const int64_t SLICE = 50000;
    while (!stopPending()) {
        int64_t now = monotonicMicros();
        if (now >= deadline) return;
        int64_t wake = std::min(deadline, now + SLICE);
        timespec until{};
        until.tv_sec = static_cast<time_t>(wake / 1000000);
        until.tv_nsec = static_cast<long>(wake % 1000000) * 1000;
        // Absolute wake-ups keep the schedule: no time is lost between slices.
        int result;
        do {
            result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        } while (result == EINTR && !stopPending());
    }
}

}  // namespace

int GameManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("GameManager::startup(): Already started.");
        return 0;
    }
    Config &config = Config::getInstance();
    config.loadConfig("");
    start_problem = "the log file '" + log.getMainFileName() + "' could not be written";
    if (log.startUp() != 0) {
        log.writeLog("Error starting log manager!");
        return -1;
    }

    log.writeLog("%s", STARS);
    log.writeLog("** Zelkor version %.2f **", ZK_VERSION);
    log.writeLog("** Game engine started **");
    log.writeLog("%s", STARS);
    log.writeLog(1, "Log Manager started.");
    config.writeConfig();

    frame_time = config.getFrameTime();
    log.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);
    if (frame_time > MAX_STEP_TIME) {
        log.writeLog(
            "GameManager::startUp(): Warning! frame_time %d ms above %d ms: steps last at most %d ms.",
            frame_time, MAX_STEP_TIME, MAX_STEP_TIME);
    }
    // What goes wrong from here on is also told on the terminal: a game that cannot start must not
    // look like one that ended normally. A start that succeeds writes nothing there (a terminal game
    // would find the lines above its picture), so the lines are held until the outcome is known.
    char *p_held = nullptr;
    size_t held_size = 0;
    std::FILE *p_held_stream = open_memstream(&p_held, &held_size);
    log.setEcho(p_held_stream ? p_held_stream : stderr);
    int started = startRecorderAndManagers();
    log.setEcho(nullptr);
    if (p_held_stream) {
        std::fclose(p_held_stream);
        if (started != 0 && held_size > 0) {
            std::fwrite(p_held, 1, held_size, stderr);
            std::fflush(stderr);
        }
        std::free(p_held);
    }
    if (started != 0) return -1;

    // The world and the view start as the screen's character grid.
    DisplayManager &display = DisplayManager::getInstance();
    WorldManager &world = WorldManager::getInstance();
    Box boundary(Vector(0, 0), display.getHorizontal(), display.getVertical());
    world.setBoundary(boundary);
    world.setView(boundary);
    world.setViewSlack(Vector(1.0f / 3, 1.0f / 3));

    seedRandom();
    // A 1 ms timer resolution is a Windows request; POSIX sleeps are that fine already.

    game_over = false;
    // A signal that came during start-up is left pending: the loop ends at its first check.
    stop_signal = 0;
    Manager::startUp();
    log.writeLog(5, "GameManager::startUp(): successfully started.");
    log.flush();
    return 0;
}

void GameManager::seedRandom() {
    Recorder &recorder = Recorder::getInstance();
    int seed = Config::getInstance().getRandomSeed();
    if (seed == 0) seed = static_cast<int>(std::time(nullptr));
    // A recording must name its seed, and an unseeded generator starts as seed 1 does.
    if (seed == -1 && recorder.isRecording()) seed = 1;
    seed = recorder.useSeed(seed);
    if (seed != -1 || recorder.isReplaying()) {
        // The C library's generator too, for games that still draw from std::rand.
        std::srand(static_cast<unsigned>(seed));
        random.seed(static_cast<std::uint64_t>(static_cast<unsigned>(seed)));
    }
    LogManager::getInstance().writeLog(10, "GameManager()::startUp(): seed is %d", seed);
}

int GameManager::startRecorderAndManagers() {
    Config &config = Config::getInstance();
    if (Recorder::getInstance().begin(config.getNetworking()) != 0) {
        start_problem = "the recording (ZELKOR_RECORD) or replay (ZELKOR_REPLAY) could not be used";
        return -1;
    }
    // Sizes that come from outside (the grid, files) are checked before they are allocated from;
    // should an allocation still fail, the start fails with a reason instead of an abort.
    try {
        return startManagers();
    } catch (const std::bad_alloc &) {
        LogManager::getInstance().writeLog("GameManager::startUp(): Error! out of memory while starting.");
    } catch (const std::length_error &e) {
        LogManager::getInstance().writeLog(
            "GameManager::startUp(): Error! size too large while starting (%s).", e.what());
    }
    start_problem = "it ran out of memory while starting";
    return -1;
}

int GameManager::startManagers() {
    LogManager &log = LogManager::getInstance();
    struct Step {
        Manager *p_manager;
        const char *started;
        const char *failed;
    };
    bool networking = Config::getInstance().getNetworking();
    const Step steps[] = {
        {&DisplayManager::getInstance(), "Display manager started.", "Error starting display manager!"},
        {&InputManager::getInstance(), "Input manager started.", "Error starting input manager!"},
        {networking ? &NetworkManager::getInstance() : nullptr, "Network manager started.",
         "Error starting network manager!"},
        {&ResourceManager::getInstance(), "Resource manager started.", "Error starting resource manager!"},
        {&WorldManager::getInstance(), "World manager started.", "Error starting world manager!"},
        {&PathManager::getInstance(), "Path manager started.", "Error starting path manager!"},
    };
    for (const Step &step : steps) {
        if (!step.p_manager) continue;
        // Managers started so far stay started: the caller's shutDown stops them.
        if (step.p_manager->startUp() != 0) {
            log.writeLog("%s", step.failed);
            if (step.p_manager == &DisplayManager::getInstance()) {
                start_problem = DisplayManager::getInstance().getStartProblem();
            } else {
                start_problem = std::string("the ") + step.p_manager->getType() + " could not start";
            }
            return -1;
        }
        log.writeLog(1, "%s", step.started);
    }
    return 0;
}

void GameManager::shutDown() {
    LogManager &log = LogManager::getInstance();
    game_over = true;
    Recorder::getInstance().end();

    PathManager::getInstance().shutDown();
    log.writeLog(1, "Path manager stopped");
    WorldManager::getInstance().shutDown();
    log.writeLog(1, "World manager stopped");
    ResourceManager::getInstance().shutDown();
    log.writeLog(1, "Resource manager stopped");
    if (Config::getInstance().getNetworking()) {
        NetworkManager::getInstance().shutDown();
        log.writeLog(1, "Network manager stopped");
    }
    InputManager::getInstance().shutDown();
    log.writeLog(1, "Input manager stopped");
    DisplayManager::getInstance().shutDown();
    screen_file_failed = DisplayManager::getInstance().screenFileFailed();
    log.writeLog(1, "Display manager stopped");

    log.writeLog("%s", STARS);
    log.writeLog("** Game engine stopped **");
    log.shutDown();
    Manager::shutDown();
}

void GameManager::pollNetwork(Clock &game_clock, const LoopTimer &timer) const {
    NetworkManager &network = NetworkManager::getInstance();
    if (network.isServer()) network.acceptAll();
    network.sendUnsent();
    int64_t end = game_clock.split() + timer.netTime();
    bool produced = false;
    do {
        produced = false;
        for (int i = 0; i < network.getNumConnections();) {
            int count_before = network.getNumConnections();
            if (network.genDataEvents(i) > 0) produced = true;
            // A connection closed in there moved the later ones down onto this index.
            if (network.getNumConnections() >= count_before) i++;
        }
    } while (produced && game_clock.split() < end);
    if (produced && game_clock.split() >= end) {
        LogManager::getInstance().writeLog("GameManager::run(): Warning! Residual network data.");
    }
}

void GameManager::run() {
    LogManager &log = LogManager::getInstance();
    DisplayManager &display = DisplayManager::getInstance();
    InputManager &input = InputManager::getInstance();
    WorldManager &world = WorldManager::getInstance();
    PathManager &path = PathManager::getInstance();
    Recorder &recorder = Recorder::getInstance();
    bool networking = Config::getInstance().getNetworking();
    // Nobody watches a headless replay, and its course does not depend on time: it never sleeps.
    bool paced = !(recorder.isReplaying() && !DisplayManager::getInstance().isVisible());

    Clock game_clock;
    LoopTimer timer(frame_time);
    log.writeLog(1, "GameManager::run(): starting game loop");
    game_over = false;
    step_count = 0;
    // Steps in a row that got no input: two mean the frame on the screen is the one the last input
    // led to (a step shows what the step before drew), so waiting loses nothing.
    int quiet_steps = 0;

    while (!game_over && !stopRequested()) {
        if (recorder.replayOver(step_count)) {
            log.writeLog(1, "GameManager::run(): every recorded step replayed.");
            break;
        }
        game_clock.delta();
        timer.startStep(monotonicMicros());
        display.swapBuffers();
        quiet_steps = input.getInput() > 0 ? 0 : quiet_steps + 1;
        EventStep step_event(step_count);
        onEvent(&step_event);
        if (networking) pollNetwork(game_clock, timer);
        world.update();
        world.draw();

        path.cycle(timer.pathTime(monotonicMicros()));
        recorder.endStep(step_count);

        int64_t now = monotonicMicros();
        if (paced && timer.sleepTarget(now) <= 0 && timer.isLate(now, step_count)) {
            int late = timer.reportLate(now);
            if (late > 0) {
                // A loaded machine is late often; that is worth a line only when looking for it.
                log.writeLog(
                    1,
                    "GameManager::run(): Can't keep up! frame_time %d ms, split %d ms, late steps since the "
                    "last report: %d",
                    frame_time, static_cast<int>(game_clock.split() / 1000), late);
            }
        }
        // An abnormal end (a kill, a crash) then loses at most this step's lines.
        log.flush();
        if (paced && timer.sleepTarget(now) > 0) {
            sleepUntil(timer.getDeadline());
        } else if (YIELDS_EVERY_STEP) {
            sleepUntil(now);
        }
        timer.endStep(monotonicMicros());
        if (paced && wait_for_input && quiet_steps >= 2 && !game_over && !stopPending()) {
            input.waitForInput(WAIT_STEP_MS);
            // The wait is not lateness: the step the input brings runs at once, timed from now.
            timer.dueNow(monotonicMicros());
        }
        step_count = LoopTimer::nextStepCount(step_count);
    }
    log.writeLog(1, "GameManager::run(): end of game loop");
}

}  // namespace zk
