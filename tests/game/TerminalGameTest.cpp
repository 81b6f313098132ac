// Plays the built game program in a terminal: a detached tmux session of a fixed size runs it with
// display_backend terminal, reads its screen back and types into it. Needs tmux, no X display.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGTERM, SIGHUP, SIGSEGV
#include <cstdio>   // popen, pclose
#include <cstdlib>  // mkdtemp
#include <fstream>
#include <functional>
#include <string>
#include <thread>    // std::this_thread::sleep_for
#include <unistd.h>  // getcwd, symlink, getpid, access
#include <vector>

namespace {

const std::string TITLE = "find the way out of the maze";

// Runs a shell command and returns what it printed.
// The shell commands and waits of every terminal test.
std::string (&run)(const std::string &) = zktest::runCommand;
using zktest::waitFor;

char at(const std::vector<std::string> &lines, int x, int y) {
    if (y < 0 || y >= static_cast<int>(lines.size()) || x < 0 || x >= static_cast<int>(lines[y].size()))
        return ' ';
    return lines[y][x];
}

// The cell of the hero's head: an 'O' over a body "/|\" or "-|-".
bool findHero(const std::string &screen, int &x, int &y) {
    std::vector<std::string> lines = zktest::splitLines(screen);
    for (int row = 0; row + 1 < static_cast<int>(lines.size()); row++) {
        for (int column = 1; column + 1 < static_cast<int>(lines[row].size()); column++) {
            if (at(lines, column, row) != 'O' || at(lines, column, row + 1) != '|') continue;
            char left = at(lines, column - 1, row + 1), right = at(lines, column + 1, row + 1);
            if ((left == '/' && right == '\\') || (left == '-' && right == '-')) {
                x = column;
                y = row;
                return true;
            }
        }
    }
    return false;
}

// An arrow is a lone '*'; the end objective and explosions have stars of their own.
bool showsArrow(std::string screen) {
    for (const std::string pattern : {"[***]", "##*##", "#-*-#"}) {
        for (size_t p; (p = screen.find(pattern)) != std::string::npos;)
            screen.replace(p, pattern.size(), "     ");
    }
    return screen.find('*') != std::string::npos;
}

class TerminalGame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (run("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) GTEST_SKIP() << "tmux is not installed";
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        char folder_name[] = "tmux-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder_name));
        folder = std::string(cwd) + "/" + folder_name;
        zktest::writeFile(folder + "/zk-config.txt", "display_backend:terminal,\nrandom_seed:7,\nfont_file:" +
                                                         zktest::sourcePath("zk-font.ttf") + ",\n");
        ASSERT_EQ(0, symlink(zktest::sourcePath("sprites").c_str(), (folder + "/sprites").c_str()));
        ASSERT_EQ(0, symlink(zktest::sourcePath("sounds").c_str(), (folder + "/sounds").c_str()));
        // A server of our own, so that nothing else running tmux is touched.
        socket = "zk-test-" + std::to_string(getpid()) + "-" + folder_name;
        std::string game = "cd " + folder + " && env -u DISPLAY " + extraEnvironment() +
                           " ZELKOR_CONFIG=zk-config.txt " + std::string(ZK_GAME_BINARY) +
                           " 2>stderr.txt; echo $? >exit-code; read line";
        // The shell waits after the game, so that the pane's state is the one the game left (tmux
        // changes the state of a pane whose program is gone).
        run(tmux("new-session -d -s zk -x 100 -y 30 '" + game + "'"));
        started = true;
    }

    void TearDown() override {
        if (started) run(tmux("kill-server") + " 2>/dev/null");
    }
    // Settings of env for the game's run besides the test's own.
    virtual std::string extraEnvironment() const { return ""; }

    std::string tmux(const std::string &args) const { return "tmux -L " + socket + " " + args; }
    std::string screen() const { return run(tmux("capture-pane -p -t zk")); }
    void send(const std::string &args) const { run(tmux("send-keys -t zk " + args)); }

    bool waitForText(const std::string &text) {
        return waitFor([&] { return screen().find(text) != std::string::npos; });
    }

    // The game's own process: the child of the pane's shell.
    std::string gamePid() const {
        std::string shell = run(tmux("display -p -t zk '#{pane_pid}'"));
        while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
        std::string children = zktest::readFile("/proc/" + shell + "/task/" + shell + "/children");
        return children.substr(0, children.find(' '));
    }
    // Whether the game is blocked waiting for a key, as it is while paused (the running loop only
    // sleeps, and looks at the terminal without waiting).
    bool waitsForKey(const std::string &pid) const {
        return zktest::readFile("/proc/" + pid + "/wchan").rfind("poll_schedule_timeout", 0) == 0;
    }

    std::string terminalState() const {
        return run(
            tmux("display -p -t zk '#{alternate_on} #{cursor_flag} #{mouse_sgr_flag} #{mouse_all_flag}'"));
    }
    std::string exitCode() const { return zktest::readFile(folder + "/exit-code"); }

    std::string folder;
    std::string socket;
    bool started = false;
};

// A terminal sends no releases, but a tap is still one press: three taps of d walk three cells, and
// the hero stays there once the keys are counted as released.
TEST_F(TerminalGame, EachTapWalksOneCell) {
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    send("P");
    int hero_x = 0, hero_y = 0;
    ASSERT_TRUE(waitFor([&] {
        std::string s = screen();
        return s.find("Health") != std::string::npos && findHero(s, hero_x, hero_y) &&
               s.find(TITLE) == std::string::npos;
    })) << screen();
    int x = hero_x, y = hero_y;
    for (int tap = 1; tap <= 3; tap++) {
        // A player's taps come further apart than the release time (150 ms); closer together they
        // are what a held key's auto-repeat sends.
        if (tap > 1) std::this_thread::sleep_for(std::chrono::milliseconds(400));
        send("d");
        ASSERT_TRUE(waitFor([&] { return findHero(screen(), x, y) && x != hero_x + tap - 1; })) << screen();
        EXPECT_EQ(hero_x + tap, x) << "tap " << tap << "\n" << screen();
        EXPECT_EQ(hero_y, y);
    }
    // Made-up holds walked two more cells per tap within the release time (150 ms): well past it,
    // the hero has not moved on.
    EXPECT_FALSE(
        waitFor([&] { return findHero(screen(), x, y) && x != hero_x + 3; }, std::chrono::seconds(1)))
        << screen();
}

TEST_F(TerminalGame, PlaysInATmuxPaneAndGivesTheTerminalBack) {
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    EXPECT_EQ("1 0 1 1\n", terminalState());

    // A smaller terminal shows a notice; back at full size, everything is drawn again.
    run(tmux("resize-window -t zk -x 60 -y 20"));
    ASSERT_TRUE(waitForText("Terminal 60x20 < game 80x24: enlarge it")) << screen();
    run(tmux("resize-window -t zk -x 100 -y 30"));
    ASSERT_TRUE(waitFor([&] {
        std::string s = screen();
        return s.find("enlarge it") == std::string::npos && s.find(TITLE) != std::string::npos &&
               s.find("P - play") != std::string::npos;
    })) << screen();

    // P: the maze's walls, the hero and the two displays.
    send("P");
    int hero_x = 0, hero_y = 0;
    ASSERT_TRUE(waitFor([&] {
        std::string s = screen();
        return s.find("Health") != std::string::npos && s.find("Mana") != std::string::npos &&
               s.find("####") != std::string::npos && findHero(s, hero_x, hero_y) &&
               s.find(TITLE) == std::string::npos;
    })) << screen();

    // d, again and again: the hero walks right; where its head was, the screen changes.
    int x = hero_x, y = hero_y;
    ASSERT_TRUE(waitFor([&] {
        send("d");
        return waitFor([&] { return findHero(screen(), x, y) && (x != hero_x || y != hero_y); },
                       std::chrono::seconds(1));
    })) << screen();
    EXPECT_NE('O', at(zktest::splitLines(screen()), hero_x, hero_y)) << screen();

    // A left click as raw SGR bytes (press and release at column 20, row 12) shoots an arrow.
    ASSERT_TRUE(waitFor([&] {
        send("-l \"$(printf '\\033[<0;20;12M\\033[<0;20;12m')\"");
        return waitFor([&] { return showsArrow(screen()); }, std::chrono::seconds(2));
    })) << screen();

    // F10 pauses: the game waits for a key. Another key resumes it, and the screen moves again.
    std::string pid = gamePid();
    ASSERT_FALSE(pid.empty());
    send("F10");
    ASSERT_TRUE(waitFor([&] { return waitsForKey(pid); })) << zktest::readFile("/proc/" + pid + "/wchan");
    std::string paused = screen();
    send("Space");
    EXPECT_TRUE(waitFor([&] { return !waitsForKey(pid) && screen() != paused; }));

    // Q ends the game (back to the title), Q again quits.
    send("Q");
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    send("Q");
    ASSERT_TRUE(waitFor([&] { return !zktest::readFile(folder + "/exit-code").empty(); })) << screen();
    EXPECT_EQ("0\n", zktest::readFile(folder + "/exit-code"));
    std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("** Game engine stopped **", log.back());
    // Back in the normal screen with the cursor shown and no mouse reports. tmux may read the program's last
    // bytes after the shell has written the exit code.
    EXPECT_TRUE(waitFor([&] { return terminalState() == "0 1 0 0\n"; })) << terminalState();
}

// A machine without a sound device: the game plays silently, says so in its log, and writes nothing
// on the standard error stream, which in a terminal would land above the game.
class TerminalGameNoSound : public TerminalGame {
  protected:
    std::string extraEnvironment() const override {
        return "-u ALSOFT_DRIVERS -u PULSE_SERVER -u PIPEWIRE_REMOTE -u JACK_DEFAULT_SERVER XDG_RUNTIME_DIR=" + folder;
    }
};

TEST_F(TerminalGameNoSound, AStartWritesNothingOnStandardError) {
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    send("P");
    ASSERT_TRUE(waitForText("Health")) << screen();
    send("Q");
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    send("Q");
    ASSERT_TRUE(waitFor([&] { return !exitCode().empty(); })) << screen();
    EXPECT_EQ("0\n", exitCode());
    EXPECT_EQ("", zktest::readFile(folder + "/stderr.txt"));
    // The sound device, where the machine has none, is the log's business.
    if (access("/dev/snd", F_OK) != 0) {
        EXPECT_TRUE(zktest::contains(zktest::logMessages(folder + "/zelkor.log"),
                                     "Sound: Warning! No sound device could be opened: sounds and music are silent."));
    }
}

// A terminal too small for the game says so in a notice that fits it, and the keys still work: Q quits.
TEST_F(TerminalGame, TooSmallTerminalSaysSoAndQStillQuits) {
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    run(tmux("resize-window -t zk -x 40 -y 10"));
    ASSERT_TRUE(waitForText("Terminal 40x10 < game 80x24: enlarge it")) << screen();
    send("Q");
    ASSERT_TRUE(waitFor([&] { return !exitCode().empty(); })) << screen();
    EXPECT_EQ("0\n", exitCode());
}

// How the game is stopped: Ctrl-C typed into the terminal, or a signal sent to the process.
struct Stop {
    const char *name;
    int sig;  // 0: type Ctrl-C
    const char *exit_code;
};

class TerminalGameStop : public TerminalGame, public ::testing::WithParamInterface<Stop> {};

TEST_P(TerminalGameStop, GivesTheTerminalBack) {
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    ASSERT_EQ("1 0 1 1\n", terminalState());
    if (GetParam().sig == 0) {
        send("C-c");
    } else {
        std::string pid = gamePid();
        ASSERT_FALSE(pid.empty());
        ASSERT_EQ(0, kill(std::stoi(pid), GetParam().sig));
    }
    ASSERT_TRUE(waitFor([&] { return !exitCode().empty(); })) << screen();
    // A crash ends the program the way it would have ended anyway (a sanitizer may report it).
    if (GetParam().exit_code) {
        EXPECT_EQ(std::string(GetParam().exit_code) + "\n", exitCode());
    }
    EXPECT_NE("0\n", exitCode());
    // tmux may read the game's last bytes after the shell has written the exit code.
    EXPECT_TRUE(waitFor([&] { return terminalState() == "0 1 0 0\n"; })) << terminalState();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalGameStop,
                         ::testing::Values(Stop{"CtrlC", 0, "2"}, Stop{"Term", SIGTERM, "15"},
                                           Stop{"Hangup", SIGHUP, "1"}, Stop{"Crash", SIGSEGV, nullptr}),
                         [](const ::testing::TestParamInfo<Stop> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
