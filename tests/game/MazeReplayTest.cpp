// A recorded session of the maze game, replayed headless: the hero walks from its cell to the end
// objective, and the screen at a few steps matches the golden texts kept beside the recording.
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

    // The start screen; the hero setting off with its arrow in flight; the spell on its way; the
    // hero where the end objective stood, the game over; and the start screen that Q ends on.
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

}  // namespace
