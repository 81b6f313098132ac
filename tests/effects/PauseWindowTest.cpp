// The pause key freezes the real game loop until another key is pressed.

#include "Pause.h"

#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>  // std::system
#include <string>
#include <thread>

namespace {

std::atomic<int> steps{0};

// Counts steps and ends the game after a given number.
class StepCounter : public zk::Object {
  public:
    explicit StepCounter(int init_last_step) : last_step(init_last_step) { registerInterest(zk::STEP_EVENT); }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        if (++steps >= last_step) zk::GameManager::getInstance().setGameOver(true);
        return 1;
    }
    int last_step;
};

void xdotool(const std::string &args) { std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }

void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TEST(PauseWindow, PauseKeyStopsStepsUntilAnotherKey) {
    zktest::keepGraphicsDriverLoaded();
    zktest::useConfig("font_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
    zk::GameManager &gm = zk::GameManager::getInstance();
    ASSERT_EQ(0, gm.startUp());
    zk::LogManager::getInstance().setLogLevel(1);
    new zk::Pause(zk::Keyboard::F10);
    new StepCounter(60);
    sf::Vector2i origin = zk::DisplayManager::getInstance().getWindow()->getPosition();
    // Keys go where the pointer is: there is no window manager to give focus.
    xdotool("mousemove " + std::to_string(origin.x + 500) + " " + std::to_string(origin.y + 400));

    int at_pause = -1, after_wait = -1;
    std::thread player([&] {
        while (steps < 10) waitMs(5);
        xdotool("key F10");
        waitMs(300);
        at_pause = steps;
        waitMs(600);  // some 18 frames: none may pass while paused
        after_wait = steps;
        xdotool("key space");
    });
    gm.run();  // returns once the counter has seen its steps after the resume
    player.join();
    gm.shutDown();

    EXPECT_GE(at_pause, 10);
    EXPECT_EQ(at_pause, after_wait);
    EXPECT_EQ(60, steps);
    auto lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "Pause::Pause(): Pause enabled.  Press any other key to resume."));
    EXPECT_TRUE(zktest::contains(lines, "Pause::eventHandler(): Game paused."));
    EXPECT_TRUE(zktest::contains(lines, "Pause::eventHandler(): Game resumed."));
}
