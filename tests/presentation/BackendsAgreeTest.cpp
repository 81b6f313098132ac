#include "SceneRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

// The same scene (text on and off the grid, backgrounds, a console with a frame, a shape, a later
// character covering an earlier one) run headless and in a terminal gives the same cells, colours
// included, and the terminal shows exactly the headless screen's characters.
TEST(BackendsAgree, HeadlessAndTerminalShowTheSameScreen) {
    const std::string headless = zktest::sceneFolder("headless:true,\n");
    ASSERT_EQ(0, zktest::runScene(headless, 5));
    const std::string headless_screen = zktest::readFile(headless + "/screen.txt");
    const std::string headless_cells = zktest::readFile(headless + "/scene-cells.txt");
    ASSERT_NE(std::string::npos, headless_screen.find("scene ready"));
    // What each kind of drawing left in its cell.
    std::vector<std::string> rows = zktest::splitLines(headless_screen);
    ASSERT_EQ(24u, rows.size());
    EXPECT_EQ("  on blue", trimmed(rows[2]).substr(0, 9));
    EXPECT_NE(std::string::npos, headless_cells.find("2,2 111 255,255,255 0,0,255\n")) << "the 'o' of \"on\" on blue";
    EXPECT_NE(std::string::npos, headless_cells.find("3,4 9618 10,20,30 200,100,50\n"));
    EXPECT_NE(std::string::npos, headless_cells.find("20,4 120 255,0,0 0,0,0\n")) << "x between cells";
    EXPECT_NE(std::string::npos, headless_cells.find("30,3 35 255,0,255 0,0,0\n")) << "the square";
    EXPECT_NE(std::string::npos, headless_cells.find("40,1 64 0,255,255 0,0,0\n")) << "@ over the panel's corner";
    EXPECT_NE(std::string::npos, headless_cells.find("41,1 9472 255,255,0 0,0,96\n")) << "the panel's frame";
    EXPECT_NE(std::string::npos, rows[1].find("\u2500 Log \u2500")) << rows[1];

    if (zktest::runCommand("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string terminal = zktest::sceneFolder("display_backend:terminal,\n");
    const std::string socket = "zk-scene-" + std::to_string(getpid());
    auto tmux = [&](const std::string &args) { return zktest::runCommand("tmux -L " + socket + " " + args); };
    tmux("new-session -d -s zk -x 80 -y 24 'cd " + terminal +
         " && ALSOFT_DRIVERS=null ZELKOR_CONFIG=zk-config.txt ZELKOR_SCREEN=screen.txt " + ZK_SCENE +
         " 0; echo $? >exit-code; read line' \\; set-option -t zk status off");
    auto shown = [&] { return tmux("capture-pane -p -t zk"); };
    EXPECT_TRUE(zktest::waitFor([&] { return shown().find("on blue") != std::string::npos; })) << shown();
    // The pane is the game's size: row for row, the terminal shows the headless screen.
    std::vector<std::string> pane = zktest::splitLines(shown());
    ASSERT_GE(pane.size(), rows.size());
    for (size_t y = 0; y < rows.size(); y++) EXPECT_EQ(trimmed(rows[y]), trimmed(pane[y])) << "row " << y;
    tmux("send-keys -t zk q");
    EXPECT_TRUE(zktest::waitFor([&] { return !zktest::readFile(terminal + "/exit-code").empty(); })) << shown();
    tmux("kill-server");
    EXPECT_EQ("0\n", zktest::readFile(terminal + "/exit-code"));
    EXPECT_EQ(headless_screen, zktest::readFile(terminal + "/screen.txt"));
    EXPECT_EQ(headless_cells, zktest::readFile(terminal + "/scene-cells.txt"));
}
