// The widget script (WidgetScript.h) played with tmux into the widget program running in a
// terminal: the same states, step by step, as the window test (WidgetsWindowTest.cpp) expects.

#include "TestSupport.h"
#include "WidgetScript.h"

#include <gtest/gtest.h>

#include <cstdlib>  // mkdtemp
#include <string>
#include <unistd.h>  // getcwd, getpid

TEST(TerminalWidgets, ATextFieldAndAMenuReachTheSameStatesAsInAWindow) {
    if (zktest::runCommand("tmux -V 2>/dev/null").rfind("tmux", 0) != 0)
        GTEST_SKIP() << "tmux is not installed";
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    char folder_name[] = "widgets-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    const std::string folder = std::string(cwd) + "/" + folder_name;
    // A long release time: a loaded machine must not spread a step's keys so far apart that they
    // read as separate taps rather than one key and its repeats (both work; this keeps runs alike).
    zktest::writeFile(folder + "/zk-config.txt", "display_backend:terminal,\nkey_release_time:1000,\n");
    const std::string socket = "zk-widgets-" + std::to_string(getpid());
    auto tmux = [&](const std::string &args) {
        return zktest::runCommand("LC_ALL=C.UTF-8 tmux -L " + socket + " " + args);
    };
    tmux("new-session -d -s zk -x 80 -y 24 'cd " + folder + " && env -u DISPLAY ALSOFT_DRIVERS=null " +
         "ZELKOR_CONFIG=zk-config.txt " + ZK_WIDGET_ECHO + "; echo $? >exit-code; read line'");
    auto state = [&] { return zktest::readFile(folder + "/widget-state.txt"); };
    EXPECT_TRUE(zktest::waitFor([&] {
        return tmux("capture-pane -p -t zk").find("widgets ready") != std::string::npos;
    })) << tmux("capture-pane -p -t zk");
    for (const zktest::WidgetStep &step : zktest::widgetScript()) {
        tmux(step.tmux);
        std::string want = std::string(step.state) + "\n";
        EXPECT_TRUE(zktest::waitFor([&] { return state() == want; })) << step.tmux << ": " << state();
    }
    // What the field shows: the text it took, not the keys.
    EXPECT_NE(std::string::npos, tmux("capture-pane -p -t zk").find("  oue!"))
        << tmux("capture-pane -p -t zk");
    tmux("send-keys -t zk C-c");
    EXPECT_TRUE(zktest::waitFor([&] { return !zktest::readFile(folder + "/exit-code").empty(); }));
    tmux("kill-server");
}
