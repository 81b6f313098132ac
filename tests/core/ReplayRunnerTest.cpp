// The replay helper for game tests: it runs a recording headless in the test's own process and
// keeps the screen text of chosen steps; "ZELKOR_SCREEN" keeps the last one in a file.

#include "ReplayRunner.h"

#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "Object.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>  // setenv, unsetenv
#include <string>

namespace {

// Writes "drawn N" in the top-left corner during step N, and may end the game at a chosen step.
class StepWriter : public zk::Object {
  public:
    explicit StepWriter(int init_stop_at = -1) : stop_at(init_stop_at) {
        setType("StepWriter");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::STEP_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        auto p_step = dynamic_cast<const zk::EventStep *>(p_event);
        if (!p_step) return 0;
        step = p_step->getStepCount();
        if (step == stop_at) zk::GameManager::getInstance().setGameOver();
        return 1;
    }
    int draw() override {
        return zk::DisplayManager::getInstance().drawString(zk::Vector(0, 0), "drawn " + std::to_string(step),
                                                            zk::LEFT_JUSTIFIED, zk::YELLOW);
    }

  private:
    int step = -1;
    int stop_at;
};

std::string firstRow(const std::string &screen) { return screen.substr(0, screen.find(' ', 6)); }

class ReplayRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game's own configuration asks for a window; the helper runs headless all the same.
        zktest::useConfig("headless:false,\nwindow_horizontal_chars:20,\nwindow_vertical_chars:3,\n");
        zktest::writeFile("six.zkrec", "zelkor-recording 1\nseed 3\n1 key Q pressed\nend 6\n");
    }
    void TearDown() override { unsetenv("ZELKOR_SCREEN"); }
};

TEST_F(ReplayRunnerTest, KeepsTheScreenOfWatchedStepsAndTheLastOne) {
    setenv("ZELKOR_SCREEN", "last-screen.txt", 1);
    zk::ReplayRunner runner("six.zkrec");
    runner.watchSteps({0, 3, 5, 40});
    ASSERT_EQ(0, runner.run([] { new StepWriter(); }));
    EXPECT_EQ(6, runner.getStepsRun());
    EXPECT_EQ(6, runner.getStepsRecorded());

    const std::string blank_row(20, ' ');
    EXPECT_EQ(blank_row + "\n" + blank_row + "\n" + blank_row + "\n", runner.getScreenText(0))
        << "nothing is shown before the first step drew";
    EXPECT_EQ("drawn 2", firstRow(runner.getScreenText(3))) << "step 3 shows what step 2 drew";
    EXPECT_EQ("drawn 4", firstRow(runner.getScreenText(5)));
    EXPECT_EQ("", runner.getScreenText(40)) << "never reached";
    EXPECT_EQ("", runner.getScreenText(4)) << "not watched";
    EXPECT_EQ(runner.getScreenText(5), runner.getFinalScreenText());
    EXPECT_EQ(runner.getFinalScreenText(), zktest::readFile("last-screen.txt"));
    EXPECT_FALSE(zk::GameManager::getInstance().isStarted());
}

TEST_F(ReplayRunnerTest, FailsWhenTheGameEndsBeforeTheRecordingOrCannotReplayIt) {
    zk::ReplayRunner early("six.zkrec");
    EXPECT_EQ(-1, early.run([] { new StepWriter(2); }));
    EXPECT_EQ(3, early.getStepsRun());
    EXPECT_TRUE(
        zktest::contains(zktest::logMessages("zelkor.log"),
                         "ReplayRunner::run(): Warning! the game ended after 3 of the 6 recorded steps."));

    zktest::writeFile("cut.zkrec", "zelkor-recording 1\nseed 3\n1 key Q pressed\n");
    zk::ReplayRunner cut("cut.zkrec");
    bool set_up = false;
    EXPECT_EQ(-1, cut.run([&set_up] { set_up = true; }));
    EXPECT_FALSE(set_up);
    EXPECT_FALSE(zk::GameManager::getInstance().isStarted());
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(log,
                                 "RecordingReader::readFile(): Error! recording 'cut.zkrec', line 3: the "
                                 "recording stops here without the end line (cut short?)."));
    EXPECT_TRUE(zktest::contains(log, "ReplayRunner::run(): Error! cannot replay 'cut.zkrec'."));
}

// The screen text is what a replay is run for: without it the replay has failed.
TEST_F(ReplayRunnerTest, UnwritableScreenFileFailsTheReplay) {
    setenv("ZELKOR_SCREEN", "no-folder/screen.txt", 1);
    zk::ReplayRunner runner("six.zkrec");
    EXPECT_EQ(-1, runner.run([] { new StepWriter(); }));
    EXPECT_EQ(6, runner.getStepsRun());
    EXPECT_TRUE(zktest::contains(zktest::logMessages("zelkor.log"),
                                 "DisplayManager::shutDown(): Error! cannot write the screen text to "
                                 "'no-folder/screen.txt'."));
}

}  // namespace
