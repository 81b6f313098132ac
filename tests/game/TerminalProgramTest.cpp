// Programs on the engine in a terminal. Every way out gives the terminal back as it was: signals,
// exit, an exception, a return from main; Ctrl-Z stops with the terminal given back and fg takes it
// again; a terminal that never reads holds nothing up; a machine without a sound device costs
// nothing. Runs programs in detached tmux sessions and in a pseudo-terminal of its own. Needs tmux,
// no X display.

#include "BuildOptions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::count
#include <chrono>
#include <csignal>  // kill, SIG*
#include <cstdio>   // popen, pclose
#include <cstdlib>  // mkdtemp, posix_openpt
#include <fcntl.h>  // open
#include <functional>
#include <string>
#include <sys/ioctl.h>  // TIOCSWINSZ, TIOCSCTTY
#include <sys/wait.h>   // waitpid
#include <thread>       // std::this_thread::sleep_for
#include <unistd.h>     // getcwd, symlink, getpid, fork, access
#include <vector>

namespace {

const std::string READY = "way out ready";
const std::string TITLE = "find the way out of the maze";

// The shell commands and waits of every terminal test.
std::string (&run)(const std::string &) = zktest::runCommand;
using zktest::waitFor;

class TerminalProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (run("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) GTEST_SKIP() << "tmux is not installed";
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        char folder_name[] = "way-out-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder_name));
        folder = std::string(cwd) + "/" + folder_name;
        zktest::writeFile(folder + "/zk-config.txt", "display_backend:terminal,\nrandom_seed:7,\nfont_file:" +
                                                         zktest::sourcePath("zk-font.ttf") + ",\n");
        ASSERT_EQ(0, symlink(zktest::sourcePath("sprites").c_str(), (folder + "/sprites").c_str()));
        ASSERT_EQ(0, symlink(zktest::sourcePath("sounds").c_str(), (folder + "/sounds").c_str()));
        socket = "zk-test-" + std::to_string(getpid()) + "-" + folder_name;
    }

    void TearDown() override {
        if (started) run(tmux("kill-server") + " 2>/dev/null");
    }

    // Runs program in a pane whose shell notes the terminal's modes before and after it, and its exit
    // code; then the shell waits, so that the pane keeps the state the program left.
    void start(const std::string &program) {
        std::string command =
            "cd " + folder +
            " && ulimit -c 0 && stty -g >stty-before && env -u DISPLAY ZELKOR_CONFIG=zk-config.txt " +
            program + "; code=$?; stty -g >stty-after; echo $code >exit-code; read line";
        run(tmux("new-session -d -s zk -x 100 -y 30 '" + command + "'"));
        started = true;
    }

    std::string tmux(const std::string &args) const { return "tmux -L " + socket + " " + args; }
    std::string screen() const { return run(tmux("capture-pane -p -t zk")); }
    void send(const std::string &args) const { run(tmux("send-keys -t zk " + args)); }
    bool waitForText(const std::string &text) {
        return waitFor([&] { return screen().find(text) != std::string::npos; });
    }
    // The program: the child of the pane's shell.
    int programPid() const {
        std::string shell = run(tmux("display -p -t zk '#{pane_pid}'"));
        while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
        std::string children = zktest::readFile("/proc/" + shell + "/task/" + shell + "/children");
        return children.empty() ? -1 : std::stoi(children.substr(0, children.find(' ')));
    }
    // Alternate screen, cursor shown, any mouse mode.
    std::string terminalState() const {
        return run(tmux("display -p -t zk '#{alternate_on} #{cursor_flag} #{mouse_any_flag}'"));
    }
    std::string exitCode() const { return zktest::readFile(folder + "/exit-code"); }

    // After the program ended: its code, and the terminal exactly as before it.
    void expectGivenBack(const std::string &code) {
        ASSERT_TRUE(waitFor([&] { return !exitCode().empty(); })) << screen();
        EXPECT_EQ(code + "\n", exitCode());
        EXPECT_EQ(zktest::readFile(folder + "/stty-before"), zktest::readFile(folder + "/stty-after"));
        // tmux may read the program's last bytes after the shell has written the exit code.
        EXPECT_TRUE(waitFor([&] { return terminalState() == "0 1 0\n"; })) << terminalState();
        // No scroll region left behind: the shell scrolls the whole pane again.
        EXPECT_EQ("0 29\n", run(tmux("display -p -t zk '#{scroll_region_upper} #{scroll_region_lower}'")));
    }

    std::string folder;
    std::string socket;
    bool started = false;
};

struct Ending {
    const char *name;
    int sig;            // sent with kill, or 0 to type keys
    const char *typed;  // the keys typed when sig is 0
};

void PrintTo(const Ending &ending, std::ostream *os) { *os << ending.name; }

class TerminalSignal : public TerminalProgram, public ::testing::WithParamInterface<Ending> {};

// The program installs no handler of its own: the signal ends it as it would have, with the
// terminal given back first.
TEST_P(TerminalSignal, EndsWithTheTerminalGivenBack) {
    start(std::string(ZK_WAY_OUT) + " wait");
    ASSERT_TRUE(waitForText(READY)) << screen();
    ASSERT_EQ("1 0 1\n", terminalState());
    const Ending &ending = GetParam();
    int sig = ending.sig;
    if (sig == 0) {
        // Ctrl-C is left to the game's own test: here it would also end the pane's shell.
        send(ending.typed);
        sig = SIGQUIT;
    } else {
        int pid = programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(0, kill(pid, sig));
    }
    expectGivenBack(std::to_string(128 + sig));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal,
                         ::testing::Values(Ending{"CtrlBackslash", 0, "'C-\\'"}, Ending{"Hup", SIGHUP, ""},
                                           Ending{"Int", SIGINT, ""}, Ending{"Quit", SIGQUIT, ""},
                                           Ending{"Trap", SIGTRAP, ""}, Ending{"Usr1", SIGUSR1, ""},
                                           Ending{"Usr2", SIGUSR2, ""}, Ending{"Pipe", SIGPIPE, ""},
                                           Ending{"Alarm", SIGALRM, ""}, Ending{"Term", SIGTERM, ""},
                                           Ending{"Xcpu", SIGXCPU, ""}, Ending{"Realtime", 40, ""}),
                         [](const ::testing::TestParamInfo<Ending> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(TerminalProgram, ExitFromGameCodeGivesTheTerminalBack) {
    start(std::string(ZK_WAY_OUT) + " exit");
    ASSERT_TRUE(waitForText(READY)) << screen();
    send("x");
    expectGivenBack("3");
}

TEST_F(TerminalProgram, AScrollRegionLeftSetIsResetOnTheWayOut) {
    start(std::string(ZK_WAY_OUT) + " region");
    ASSERT_TRUE(waitForText(READY)) << screen();
    send("x");
    expectGivenBack("0");
}

TEST_F(TerminalProgram, ReturnFromMainGivesTheTerminalBack) {
    // Leaving main at once leaves the engine's objects behind: a leak checker's report at exit is
    // not what this test is about.
    start("env ASAN_OPTIONS=detect_leaks=0 " + std::string(ZK_WAY_OUT) + " return");
    ASSERT_TRUE(waitForText(READY)) << screen();
    send("x");
    expectGivenBack("4");
}

// The report of an exception that escapes lands in the log, and the terminal says where it is.
TEST_F(TerminalProgram, UncaughtExceptionIsReportedInTheLog) {
    start(std::string(ZK_WAY_OUT) + " throw");
    ASSERT_TRUE(waitForText(READY)) << screen();
    send("x");
    expectGivenBack(std::to_string(128 + SIGABRT));
    std::string log = zktest::readFile(folder + "/zelkor.log");
    EXPECT_NE(std::string::npos, log.find("what():  way out: thrown from a step handler")) << log;
    EXPECT_TRUE(waitForText("while the game used the terminal are in zelkor.log.")) << screen();
}

// Ctrl-Z in an interactive shell: the shell's prompt on the normal screen, cooked modes; fg: the game
// draws its whole screen again and takes keys.
TEST_F(TerminalProgram, CtrlZStopsWithTheTerminalGivenBackAndFgResumes) {
    run(tmux("new-session -d -s zk -x 100 -y 30 \"env -u DISPLAY PS1='$ ' bash --norc --noprofile -i\""));
    started = true;
    ASSERT_TRUE(waitForText("$")) << screen();
    send("'cd " + folder + " && stty -g >stty-before && ZELKOR_CONFIG=zk-config.txt " + ZK_GAME_BINARY +
         "; stty -g >stty-after' Enter");
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    ASSERT_EQ("1 0 1\n", terminalState());

    send("C-z");
    ASSERT_TRUE(waitFor([&] { return terminalState() == "0 1 0\n"; })) << terminalState();
    ASSERT_TRUE(waitForText("Stopped")) << screen();
    send("'stty -g >stty-stopped' Enter");
    ASSERT_TRUE(waitFor([&] { return !zktest::readFile(folder + "/stty-stopped").empty(); }));
    EXPECT_EQ(zktest::readFile(folder + "/stty-before"), zktest::readFile(folder + "/stty-stopped"));

    send("fg Enter");
    ASSERT_TRUE(waitFor([&] { return terminalState() == "1 0 1\n"; })) << terminalState();
    ASSERT_TRUE(waitFor([&] {
        std::string s = screen();
        return s.find(TITLE) != std::string::npos && s.find("Stopped") == std::string::npos;
    })) << screen();
    // Raw again: one key, no Enter, no echo.
    send("P");
    ASSERT_TRUE(waitFor([&] {
        std::string s = screen();
        return s.find("Health") != std::string::npos && s.find(TITLE) == std::string::npos;
    })) << screen();
    send("Q");
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    send("Q");
    ASSERT_TRUE(waitFor([&] { return !zktest::readFile(folder + "/stty-after").empty(); })) << screen();
    EXPECT_EQ(zktest::readFile(folder + "/stty-before"), zktest::readFile(folder + "/stty-after"));
    EXPECT_TRUE(waitFor([&] { return terminalState() == "0 1 0\n"; })) << terminalState();
}

// Text pasted into the game in an interactive shell, with the terminal's signal characters in it: they
// neither stop nor end the game, so the shell never gets the rest of the paste to run; Q afterwards
// still ends the game as usual.
TEST_F(TerminalProgram, ControlBytesInAPasteAreNoSignals) {
    run(tmux("new-session -d -s zk -x 100 -y 30 \"env -u DISPLAY PS1='$ ' bash --norc --noprofile -i\""));
    started = true;
    ASSERT_TRUE(waitForText("$")) << screen();
    send("'cd " + folder + " && stty -g >stty-before && ZELKOR_CONFIG=zk-config.txt " + ZK_WAY_OUT +
         " wait; echo $? >exit-code; stty -g >stty-after' Enter");
    ASSERT_TRUE(waitForText(READY)) << screen();
    for (const char *control : {"\x1a", "\x03", "\x1c"}) {
        zktest::writeFile(folder + "/paste.txt",
                          std::string("text") + control + "echo PWNED > pwned.txt\rmore\r");
        run(tmux("load-buffer -b z " + folder + "/paste.txt"));
        run(tmux("paste-buffer -p -b z -t zk"));
    }
    send("Q");
    ASSERT_TRUE(waitFor([&] { return !zktest::readFile(folder + "/stty-after").empty(); })) << screen();
    EXPECT_EQ("0\n", exitCode());
    EXPECT_EQ(zktest::readFile(folder + "/stty-before"), zktest::readFile(folder + "/stty-after"));
    EXPECT_NE(0, access((folder + "/pwned.txt").c_str(), F_OK));
    EXPECT_TRUE(waitFor([&] { return terminalState() == "0 1 0\n"; })) << terminalState();
}

// In a real terminal: a wide character shows over two columns and the cells after it stay, also when
// only the wide character changes; a combining mark and a bidirectional control change nothing.
TEST_F(TerminalProgram, WideAndZeroWidthCharactersKeepTheGrid) {
    start(std::string(ZK_WAY_OUT) + " wait");
    ASSERT_TRUE(waitForText(READY)) << screen();
    for (const char *wide : {"A\u6F22BCDEFGH|", "A\u5B57BCDEFGH|", "A\u6F22BCDEFGH|"}) {
        EXPECT_TRUE(waitForText(wide)) << wide << "\n" << screen();
    }
    EXPECT_TRUE(waitForText("          e xyz")) << screen();
    send("Q");
    expectGivenBack("0");
}

// OpenAL's own behaviour without a device: only where SFML's audio is built.
#if ZK_HAS_AUDIO
// No sound device on this machine, and ALSOFT_DRIVERS unset as on a player's: the start screen with
// its music costs (almost) nothing, and standard error gets at most the one warning.
TEST_F(TerminalProgram, NoSoundDeviceCostsNoCpuAndWritesNoNoise) {
    start("env -u ALSOFT_DRIVERS " + std::string(ZK_GAME_BINARY) + " 2>stderr.txt");
    ASSERT_TRUE(waitForText(TITLE)) << screen();
    int pid = programPid();
    ASSERT_GT(pid, 0);
    // CPU time over a few seconds of the start screen, from the process's own counters.
    auto cpuTicks = [&] {
        std::string stat = zktest::readFile("/proc/" + std::to_string(pid) + "/stat");
        std::string after_name = stat.substr(stat.rfind(')') + 2);
        std::vector<std::string> fields;
        size_t start = 0, end;
        while ((end = after_name.find(' ', start)) != std::string::npos) {
            fields.push_back(after_name.substr(start, end - start));
            start = end + 1;
        }
        // utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
        return std::stol(fields.at(11)) + std::stol(fields.at(12));
    };
    long ticks_per_second = sysconf(_SC_CLK_TCK);
    // The share of a core over a few seconds, the least of two tries: on a shared machine a burst
    // of other work now and then costs the game's own counters a little too.
    auto share = [&] {
        auto wall_start = std::chrono::steady_clock::now();
        long cpu_start = cpuTicks();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        long cpu_used = cpuTicks() - cpu_start;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        return cpu_used / (seconds * ticks_per_second);
    };
    double used = std::min(share(), share());
    // The fault this guards against burnt most of a core (69 %). An idle start screen takes a per cent
    // or two, but on a machine running other tests at once it has read just over 5 %: the bound sits
    // far below the fault and far above the noise. A sanitized build does everything a few times
    // slower, so its bound is wider.
#if defined(__SANITIZE_ADDRESS__)
    const double bound = 0.3;
#else
    const double bound = 0.2;
#endif
    EXPECT_LT(used, bound) << used * 100 << " % of a core";

    send("Q");
    ASSERT_TRUE(waitFor([&] { return !exitCode().empty(); })) << screen();
    std::vector<std::string> lines = zktest::readLines(folder + "/stderr.txt");
    EXPECT_LE(lines.size(), 1u) << zktest::readFile(folder + "/stderr.txt");
    std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
    EXPECT_EQ(1, std::count(log.begin(), log.end(),
                            "Sound: Warning! No sound device could be opened: sounds and music are silent."));
}
#endif

// A terminal that never reads (a stalled SSH session): the game never blocks on it, so SIGTERM ends
// it as usual.
TEST(TerminalNeverRead, TermStillEndsTheGame) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, grantpt(master));
    ASSERT_EQ(0, unlockpt(master));
    std::string slave_name = ptsname(master);
    winsize size = {30, 100, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    // A folder of its own: the configuration must not reach the other tests of this process.
    char folder_name[] = "never-read-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    std::string folder = folder_name;
    zktest::writeFile(folder + "/zk-config.txt",
                      "display_backend:terminal,\nfont_file:" + zktest::sourcePath("zk-font.ttf") + ",\n");
    ASSERT_EQ(0, symlink(zktest::sourcePath("sprites").c_str(), (folder + "/sprites").c_str()));
    ASSERT_EQ(0, symlink(zktest::sourcePath("sounds").c_str(), (folder + "/sounds").c_str()));

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setsid();
        int slave = open(slave_name.c_str(), O_RDWR);
        if (slave < 0) _exit(100);
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        if (chdir(folder.c_str()) != 0) _exit(102);
        unsetenv("DISPLAY");
        setenv("ZELKOR_CONFIG", "zk-config.txt", 1);
        execl(ZK_GAME_BINARY, ZK_GAME_BINARY, static_cast<char *>(nullptr));
        _exit(101);
    }
    // Resizes make the game draw its whole screen again, until far more than the terminal's buffer
    // is waiting, and its log shows that steps still go on.
    ASSERT_TRUE(waitFor([&] {
        return zktest::readFile(folder + "/zelkor.log").find("Game engine started") != std::string::npos;
    }));
    for (int i = 0; i < 40; i++) {
        size.ws_col = static_cast<unsigned short>(i % 2 ? 100 : 90);
        ioctl(master, TIOCSWINSZ, &size);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(0, kill(pid, SIGTERM));
    int status = 0;
    bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    ASSERT_TRUE(ended) << "the game did not end on SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(SIGTERM, WEXITSTATUS(status));
}

}  // namespace
