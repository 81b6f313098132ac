// The input scripts the window tests play with xdotool (InputWindowTest.cpp), played with tmux into a
// program running in a terminal, expecting the same events. Needs tmux, no X display.

#include "InputScript.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>   // popen, pclose
#include <cstdlib>  // mkdtemp
#include <functional>
#include <string>
#include <thread>    // std::this_thread::sleep_for
#include <unistd.h>  // getcwd, getpid

namespace {

std::string run(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

// Waits for what the condition checks, at most timeout; returns whether it came.
bool waitFor(const std::function<bool()> &condition,
             std::chrono::seconds timeout = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class TerminalInputScript : public ::testing::TestWithParam<zktest::InputScript> {
  protected:
    void SetUp() override {
        if (run("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) GTEST_SKIP() << "tmux is not installed";
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        char folder_name[] = "input-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder_name));
        folder = std::string(cwd) + "/" + folder_name;
        // A long release time: tmux sends a script's keys at once, and a loaded machine must not spread
        // them so far apart that a held key's repeats read as taps.
        zktest::writeFile(folder + "/zk-config.txt",
                          "display_backend:terminal,\nkey_release_time:1000,\nfont_file:" +
                              zktest::sourcePath("zk-font.ttf") + ",\n");
        // A server of our own, so that nothing else running tmux is touched.
        socket = "zk-test-" + std::to_string(getpid()) + "-" + folder_name;
        std::string program = "cd " + folder + " && env -u DISPLAY ZELKOR_CONFIG=zk-config.txt " +
                              std::string(ZK_INPUT_ECHO) + "; echo $? >exit-code; read line";
        // As large as the picture, so that the terminal's cells are the picture's.
        run(tmux("new-session -d -s zk -x 80 -y 24 '" + program + "'"));
        started = true;
    }

    void TearDown() override {
        if (started) run(tmux("kill-server") + " 2>/dev/null");
    }

    // UTF-8, so that tmux passes on the characters of a script as they are spelt.
    std::string tmux(const std::string &args) const {
        return "LC_ALL=C.UTF-8 tmux -L " + socket + " " + args;
    }

    std::string comparable() const {
        return zktest::comparableInput(zktest::readLines(folder + "/input-events.txt"), GetParam().text_only);
    }

    std::string folder;
    std::string socket;
    bool started = false;
};

TEST_P(TerminalInputScript, DeliversTheSameEventsAsTheWindow) {
    const zktest::InputScript &script = GetParam();
    ASSERT_TRUE(waitFor([&] {
        return run(tmux("capture-pane -p -t zk")).find("input echo ready") != std::string::npos;
    })) << run(tmux("capture-pane -p -t zk"))
        << zktest::readFile(folder + "/zelkor.log");
    run(tmux(script.tmux));
    // The script's events first, with the release of its last key, which comes once the release time
    // has passed without a repeat; then the sentinel, after which nothing more of the script can come.
    std::string expected = script.expected;
    ASSERT_TRUE(waitFor([&] { return comparable() == expected; })) << comparable();
    run(tmux(zktest::SENTINEL_TMUX));
    std::string sentinel = script.text_only ? zktest::SENTINEL_TEXT : zktest::SENTINEL_EXPECTED;
    EXPECT_TRUE(waitFor([&] { return endsWith(comparable(), sentinel); })) << comparable();
    EXPECT_EQ(expected + " " + sentinel, comparable());
}

INSTANTIATE_TEST_SUITE_P(Scripts, TerminalInputScript, ::testing::ValuesIn(zktest::inputScripts()),
                         [](const ::testing::TestParamInfo<zktest::InputScript> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
