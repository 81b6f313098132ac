#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zk {

// Replays a recording (see Recording.h) headless inside the calling program, a test for instance,
// and keeps the screen text at chosen steps, so that a game's test can say "after this session,
// the screen shows this":
//
//   zk::ReplayRunner runner("tests/fixtures/walk.zkrec");
//   runner.watchSteps({120, 400});
//   ASSERT_EQ(0, runner.run([] { loadGameResources(); createStartScreen(); }));
//   EXPECT_EQ(readFile("tests/fixtures/walk-400.txt"), runner.getScreenText(400));
//
// The run reads the configuration as the game does but is always headless, and it does not sleep
// between steps: a replay's course does not depend on time.
class ReplayRunner {
  public:
    explicit ReplayRunner(std::string recording_path);

    // Steps whose screen text to keep: the screen as it shows while that step runs, which is what
    // the steps before it drew.
    void watchSteps(const std::vector<int> &steps);

    // Starts the engine headless, calls setup to create the game's objects, replays every recorded
    // step and shuts the engine down. Returns 0; -1 after a log line when the engine is already
    // running or cannot start (the recording unreadable, for one), the game ended before the
    // recording did, or the screen text "ZELKOR_SCREEN" asks for could not be written.
    int run(const std::function<void()> &setup);

    // The screen text kept for a watched step, as DisplayManager::getScreenText gives it; "" for a
    // step that was not watched or not reached.
    std::string getScreenText(int step) const;
    // The screen text when the replay ended (what "ZELKOR_SCREEN" would hold).
    std::string getFinalScreenText() const;
    // The number of steps the replay ran, and the number the recording holds.
    int getStepsRun() const;
    int getStepsRecorded() const;

  private:
    int startHeadless();

    std::string recording_path;
    std::vector<int> watched;
    std::map<int, std::string> screens;
    std::string final_screen;
    int steps_run;
    int steps_recorded;
};

}  // namespace zk
