#include "SceneRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The scene the terminal and headless runs are compared on, drawn in a window: the same cells,
// colours included.
TEST(BackendsAgreeWindow, TheWindowHoldsTheSameScreenAsAHeadlessRun) {
    zktest::keepGraphicsDriverLoaded();
    const std::string headless = zktest::sceneFolder("headless:true,\n");
    ASSERT_EQ(0, zktest::runScene(headless, 10));
    const std::string window = zktest::sceneFolder("display_backend:window,\n");
    ASSERT_EQ(0, zktest::runScene(window, 10, "ALSOFT_DRIVERS=null"));
    const std::string screen = zktest::readFile(window + "/screen.txt");
    EXPECT_NE(std::string::npos, screen.find("scene ready")) << screen;
    EXPECT_EQ(zktest::readFile(headless + "/screen.txt"), screen);
    EXPECT_EQ(zktest::readFile(headless + "/scene-cells.txt"), zktest::readFile(window + "/scene-cells.txt"));
    // The window really opened: its run says so in its log.
    EXPECT_TRUE(zktest::contains(zktest::logMessages(window + "/zelkor.log"),
                                 "DisplayManager::startUp(): font from '" + zktest::sourcePath("zk-font.ttf") + "'."));
}
