// A recorded session of the maze game, replayed headless: the hero sets off along the corridors
// towards the end objective without fighting, the saucers it passes come for it and end the game,
// and the screen at a few steps matches the golden texts kept beside the recording.
// When the game's looks change on purpose, write new golden texts with
//   ZK_UPDATE_GOLDEN=1 build/tests/zk_tests --gtest_filter='MazeReplay.*'
// and check them by eye before committing them.

#include "Game.h"
#include "Pause.h"
#include "ReplayRunner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>  // std::getenv
#include <string>
#include <unistd.h>  // symlink
#include <vector>

namespace {

std::string goldenPath(const std::string &name) {
    return zktest::sourcePath("tests/fixtures/replays/maze-walk-" + name + ".txt");
}

// Compares screen with its golden text, or writes it as the new golden text when asked to.
void expectGolden(const std::string &name, const std::string &screen) {
    if (std::getenv("ZK_UPDATE_GOLDEN")) {
        zktest::writeFile(goldenPath(name), screen);
        return;
    }
    EXPECT_EQ(zktest::readFile(goldenPath(name)), screen)
        << "the screen at " << name << " (" << goldenPath(name) << ")";
}

TEST(MazeReplay, WalksToTheEndObjectiveShowingTheGoldenScreens) {
    zktest::useHeadlessConfig();
    // The game reads its data files relative to the working folder.
    symlink(zktest::sourcePath("sprites").c_str(), "sprites");
    symlink(zktest::sourcePath("sounds").c_str(), "sounds");

    // The start screen; the hero setting off with its arrow in flight, saucers waiting in their
    // rooms; the game over, the saucers that caught the hero gathered where it stood; and the start
    // screen that Q ends on.
    const std::vector<int> steps = {15, 66, 140, 290};
    zk::ReplayRunner runner(zktest::sourcePath("tests/fixtures/replays/maze-walk.zkrec"));
    runner.watchSteps(steps);
    ASSERT_EQ(0, runner.run([] {
        loadGameResources();
        createStartScreen();
        new zk::Pause(zk::Keyboard::F10);
    }));
    EXPECT_EQ(runner.getStepsRecorded(), runner.getStepsRun()) << "Q ended the game as the recording did";
    for (int step : steps) expectGolden("step-" + std::to_string(step), runner.getScreenText(step));
    expectGolden("final", runner.getFinalScreenText());
}

// A minute of play (at the default 33 ms a step) replayed through the real game loop at the default
// log level: walking into walls, arrows, swords and spells, saucers hunting the hero and their
// path searches, lost games started again. The log keeps what a player or a game programmer would
// read (start, stop, warnings worth acting on), not a line per arrow, search or collision.
TEST(MazeReplay, AMinuteOfPlayLeavesAShortLog) {
    zktest::useHeadlessConfig();
    symlink(zktest::sourcePath("sprites").c_str(), "sprites");
    symlink(zktest::sourcePath("sounds").c_str(), "sounds");
    const int minute = 60 * 1000 / 33;
    const char walk[] = {'D', 'S', 'D', 'A', 'S', 'W'};
    std::string recording = "zelkor-recording 1\nseed 7\n";
    for (int step = 1; step < minute; step++) {
        std::vector<std::string> events;
        // P starts a game whenever the start screen is up again.
        if (step % 60 == 20) events.push_back("key P pressed; key P down");
        if (step % 60 == 21) events.push_back("key P released");
        char key = walk[(step / 25) % 6];
        if (step % 25 == 0) events.push_back(std::string("key ") + key + " pressed");
        events.push_back(std::string("key ") + key + (step % 25 == 24 ? " released" : " down"));
        if (step % 40 == 0) {
            std::string at = std::to_string(30 + step % 20) + " " + std::to_string(5 + step % 12);
            events.push_back("mouse moved none " + at + "; mouse clicked " +
                             (step % 80 ? "right " : "left ") + at);
        }
        if (step % 150 == 75) events.push_back("key E pressed; key E down");
        std::string line = std::to_string(step) + " ";
        for (size_t i = 0; i < events.size(); i++) line += (i ? "; " : "") + events[i];
        recording += line + "\n";
    }
    recording += "end " + std::to_string(minute) + "\n";
    zktest::writeFile("minute.zkrec", recording);

    zk::ReplayRunner runner("minute.zkrec");
    runner.watchSteps({300});
    ASSERT_EQ(0, runner.run([] {
        loadGameResources();
        createStartScreen();
        new zk::Pause(zk::Keyboard::F10);
    }));
    EXPECT_EQ(minute, runner.getStepsRun());
    EXPECT_NE(std::string::npos, runner.getScreenText(300).find("| Health ")) << "in play";
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    std::string all;
    for (const std::string &line : log) all += line + "\n";
    EXPECT_LT(log.size(), 40u) << all;
    EXPECT_TRUE(zktest::contains(log, "** Game engine stopped **")) << all;
}

}  // namespace
