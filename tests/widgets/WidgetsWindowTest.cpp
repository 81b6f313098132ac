// The widget script (WidgetScript.h) played with xdotool into the widget program in a window under
// the test X server: the same states, step by step, as the terminal test (TerminalWidgetsTest.cpp).

#include "TestSupport.h"
#include "WidgetScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>  // mkdtemp, std::system
#include <string>
#include <thread>
#include <unistd.h>  // getcwd

namespace {

std::string xdotool(const std::string &args) {
    return zktest::runCommand("LC_ALL=C.UTF-8 xdotool " + args + " 2>/dev/null");
}

}  // namespace

TEST(WidgetsWindow, ATextFieldAndAMenuReachTheSameStatesAsInATerminal) {
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    char folder_name[] = "widgets-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    const std::string folder = std::string(cwd) + "/" + folder_name;
    // 1024 x 768 pixels for 80 x 24 cells: a cell is 12.8 x 32 pixels.
    zktest::writeFile(folder + "/zk-config.txt",
                      "window_title:zk-widgets,\nfont_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
    std::string pid =
        zktest::runCommand("cd " + folder + " && (ALSOFT_DRIVERS=null ZELKOR_CONFIG=zk-config.txt " +
                           ZK_WIDGET_ECHO + " >/dev/null 2>&1 & echo $!)");
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    ASSERT_FALSE(pid.empty());
    std::string window;
    EXPECT_TRUE(zktest::waitFor([&] {
        window = xdotool("search --onlyvisible --name '^zk-widgets$' | head -1");
        return !window.empty();
    }));
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty()) << zktest::readFile(folder + "/zelkor.log");
    std::string geometry = xdotool("getwindowgeometry --shell " + window);
    size_t x_at = geometry.find("X="), y_at = geometry.find("Y=");
    ASSERT_TRUE(x_at != std::string::npos && y_at != std::string::npos) << geometry;
    const int origin_x = std::stoi(geometry.substr(x_at + 2)),
              origin_y = std::stoi(geometry.substr(y_at + 2));
    auto state = [&] { return zktest::readFile(folder + "/widget-state.txt"); };
    ASSERT_TRUE(zktest::waitFor([&] { return !state().empty(); }))
        << zktest::readFile(folder + "/zelkor.log");
    for (const zktest::WidgetStep &step : zktest::widgetScript()) {
        // Over the middle of cell (5, pointer_row); keys go to the window under the pointer. The
        // server is asked where the pointer is until it is there.
        const int px = origin_x + 70, py = origin_y + step.pointer_row * 32 + 16;
        xdotool("mousemove " + std::to_string(px) + " " + std::to_string(py));
        std::string want_pointer = "x:" + std::to_string(px) + " y:" + std::to_string(py) + " ";
        EXPECT_TRUE(zktest::waitFor([&] { return xdotool("getmouselocation").rfind(want_pointer, 0) == 0; }));
        xdotool(step.xdotool);
        std::string want = std::string(step.state) + "\n";
        EXPECT_TRUE(zktest::waitFor([&] { return state() == want; })) << step.xdotool << ": " << state();
    }
    zktest::runCommand("kill " + pid);
    EXPECT_TRUE(zktest::waitFor(
        [&] { return zktest::runCommand("kill -0 " + pid + " 2>&1").find("No such") != std::string::npos; }));
}
