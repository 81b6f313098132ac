// Runs the built game program as a separate process, headless, and stops it with a signal.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGINT, SIGTERM, SIGKILL
#include <cstdio>   // std::freopen
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>  // mkdir, mkfifo
#include <sys/wait.h>  // waitpid
#include <thread>      // std::this_thread::sleep_for
#include <unistd.h>    // fork, execve, chdir, environ, access, symlink
#include <vector>

namespace {

const std::string STARS = "****************************************************";

bool catches(pid_t pid, int sig) { return zktest::catchesSignal(pid, sig); }

// Waits for pid to end, at most timeout; kills it when it does not. Returns the wait status, or -1.
int waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// A fresh folder with a headless configuration, for one run of the game.
std::string makeRunFolder() {
    char folder_name[] = "run-XXXXXX";  // a fresh folder per run, also when tests repeat
    if (!mkdtemp(folder_name)) return "";
    std::string folder = folder_name;
    zktest::writeFile(folder + "/headless.txt", "# no window, no input\nheadless:true,\nframe_time:20,\n");
    return folder;
}

// Starts the game in folder, with extra_env set (they win over the test's own) and, when
// stderr_file is given, its standard error in that file of the folder (and its standard output
// in /dev/null). Everything the child needs
// is made before the fork: it only changes folder, opens the file and execs.
pid_t launchGame(const std::string &folder, const std::vector<std::string> &extra_env = {},
                 const std::string &stderr_file = "") {
    std::vector<std::string> env_text = {"ZELKOR_CONFIG=headless.txt"};
    env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
    for (char **p = environ; *p; p++) {
        std::string entry = *p;
        if (entry.rfind("ZELKOR_", 0) == 0) continue;
        bool overridden = false;
        for (const std::string &extra : extra_env)
            overridden = overridden || entry.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
        if (!overridden) env_text.push_back(entry);
    }
    std::vector<char *> env;
    for (std::string &entry : env_text) env.push_back(&entry[0]);
    env.push_back(nullptr);
    char *const argv[] = {const_cast<char *>(ZK_GAME_BINARY), nullptr};

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!stderr_file.empty() && !std::freopen(stderr_file.c_str(), "w", stderr)) _exit(125);
        // Never the test's terminal, which the terminal backend would take over.
        if (!stderr_file.empty() && !std::freopen("/dev/null", "w", stdout)) _exit(124);
        execve(ZK_GAME_BINARY, argv, env.data());
        _exit(127);
    }
    return pid;
}

// Waits (bounded) until the file at path holds a line whose message is text.
bool waitForLine(const std::string &path, const std::string &text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (zktest::contains(zktest::logMessages(path), text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Waits (bounded) until the file at path exists.
bool waitForFile(const std::string &path) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::yield();
    }
    return false;
}

// Checks that a run's log opens with the banner and ends with the stop lines.
void expectWholeLog(const std::vector<std::string> &raw) {
    const std::vector<std::string> banner = {STARS, "** Zelkor version 4.15 **", "** Game engine started **",
                                             STARS};
    const std::vector<std::string> end = {STARS, "** Game engine stopped **"};
    ASSERT_GE(raw.size(), banner.size() + end.size());
    for (size_t i = 0; i < banner.size(); i++) EXPECT_EQ(banner[i], zktest::message(raw[i]));
    for (size_t i = 0; i < end.size(); i++)
        EXPECT_EQ(end[i], zktest::message(raw[raw.size() - end.size() + i]));
}

class GameBinary : public ::testing::TestWithParam<int> {};

TEST_P(GameBinary, SignalEndsAHeadlessRunWithTheNormalShutDown) {
    const int sig = GetParam();
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    pid_t pid = launchGame(folder);
    ASSERT_GE(pid, 0);

    // Signal only once the game has installed its handlers; before that the signal would kill it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(catches(pid, SIGINT) && catches(pid, SIGTERM)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Let a few steps go by.
    ASSERT_TRUE(waitForLine(folder + "/zelkor.log",
                            "Pause::Pause(): Pause enabled.  Press any other key to resume."));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(0, kill(pid, sig));
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_NE(-1, status) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(sig, WEXITSTATUS(status));

    std::vector<std::string> raw = zktest::readLines(folder + "/zelkor.log");
    expectWholeLog(raw);
    // The game's own lines (its resources, here missing, and the pause object) come in between.
    const std::regex start_prefix(R"(\d\d:\d\d:\d\d    0 .*)");
    for (size_t i = 0; i < 4 && i < raw.size(); i++)
        EXPECT_TRUE(std::regex_match(raw[i], start_prefix)) << raw[i];
    // The run got past step 0 before it stopped.
    const std::regex stop_prefix(R"(\d\d:\d\d:\d\d +[1-9]\d* .*)");
    for (size_t i = raw.size() - 2; i < raw.size(); i++)
        EXPECT_TRUE(std::regex_match(raw[i], stop_prefix)) << raw[i];
}

TEST(GameBinarySignals, TerminationDuringStartUpStillShutsDownNormally) {
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    pid_t pid = launchGame(folder);
    ASSERT_GE(pid, 0);
    // The log appears early in the start-up, long before the first step.
    ASSERT_TRUE(waitForFile(folder + "/zelkor.log"));
    ASSERT_EQ(0, kill(pid, SIGTERM));
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_NE(-1, status) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(SIGTERM, WEXITSTATUS(status));
    expectWholeLog(zktest::readLines(folder + "/zelkor.log"));
}

TEST(GameBinarySignals, KilledRunLeavesItsLinesInTheLog) {
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    pid_t pid = launchGame(folder);
    ASSERT_GE(pid, 0);
    // The pause object's line is written just before the loop: it is out after the first step.
    bool written =
        waitForLine(folder + "/zelkor.log", "Pause::Pause(): Pause enabled.  Press any other key to resume.");
    kill(pid, SIGKILL);
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_TRUE(written) << "the log stayed empty";
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> lines = zktest::logMessages(folder + "/zelkor.log");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("** Game engine started **", lines[2]);
}

// Without a sound device every OpenAL call fails, and the audio library reports each failure on
// the standard error stream: the game's sounds alone used to write thousands of lines there.
TEST(GameBinaryAudio, NoSoundDeviceIsOneLogLineNotAFlood) {
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    std::filesystem::copy(zktest::sourcePath("sounds"), folder + "/sounds");
    pid_t pid = launchGame(folder, {"ALSOFT_DRIVERS=no-such-driver"}, "stderr.txt");
    ASSERT_GE(pid, 0);
    bool started =
        waitForLine(folder + "/zelkor.log", "Pause::Pause(): Pause enabled.  Press any other key to resume.");
    // Signal only once the game has installed its handlers; before that the signal would kill it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!catches(pid, SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGTERM);
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_TRUE(started) << "the game did not reach its loop";
    ASSERT_TRUE(WIFEXITED(status));

    std::vector<std::string> messages = zktest::logMessages(folder + "/zelkor.log");
    EXPECT_TRUE(zktest::contains(
        messages, "Sound: Warning! No sound device could be opened: sounds and music are silent."));
    // Every sound still loads: only playing it is silent.
    for (const std::string &message : messages)
        EXPECT_EQ(std::string::npos, message.find("Cannot load sound")) << message;
    std::vector<std::string> errors = zktest::readLines(folder + "/stderr.txt");
    // Nothing at all: the log says it.
    EXPECT_TRUE(errors.empty()) << zktest::readFile(folder + "/stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Signals, GameBinary, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == SIGINT ? std::string("SIGINT") : std::string("SIGTERM");
                         });

}  // namespace

namespace {

struct FailedStart {
    const char *name;
    const char *display;               // the DISPLAY the program gets; null for none, "" for the test's own
    std::vector<std::string> reasons;  // the lines that say why, on the terminal and in the log
};

class GameBinaryFailedStart : public ::testing::TestWithParam<FailedStart> {};

// A start that cannot open its window ends with a non-zero status and says why on the standard
// error stream as well as in the log. A DISPLAY naming no reachable display must not abort it.
TEST_P(GameBinaryFailedStart, SaysWhyAndExitsNonZero) {
    const FailedStart &c = GetParam();
    const char *own_display = std::getenv("DISPLAY");
    if (c.display && !*c.display && !own_display) GTEST_SKIP() << "needs the test's X display";
    char folder_name[] = "nostart-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    const std::string folder = folder_name;

    std::vector<std::string> env_text;
    for (char **p = environ; *p; p++) {
        std::string entry = *p;
        if (entry.rfind("ZELKOR_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0) env_text.push_back(entry);
    }
    if (c.display) env_text.push_back(std::string("DISPLAY=") + (*c.display ? c.display : own_display));
    std::vector<char *> env;
    for (std::string &entry : env_text) env.push_back(&entry[0]);
    env.push_back(nullptr);
    char *const argv[] = {const_cast<char *>(ZK_GAME_BINARY), nullptr};
    const std::string err_path = folder + "/stderr.txt";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!std::freopen("stderr.txt", "w", stderr)) _exit(125);
        execve(ZK_GAME_BINARY, argv, env.data());
        _exit(127);
    }
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_NE(-1, status) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(0, WEXITSTATUS(status));

    std::vector<std::string> err = zktest::readLines(err_path);
    std::vector<std::string> err_messages;
    for (const std::string &line : err) err_messages.push_back(zktest::message(line));
    std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
    std::vector<std::string> expected_lines = c.reasons;
    expected_lines.push_back("Error starting display manager!");
    expected_lines.push_back("Error starting game manager!");
    for (const std::string &expected : expected_lines) {
        EXPECT_TRUE(zktest::contains(err_messages, expected)) << expected;
        EXPECT_TRUE(zktest::contains(log, expected)) << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoDisplay, GameBinaryFailedStart,
    ::testing::Values(
        FailedStart{"Unset",
                    nullptr,
                    {"DisplayManager::startUp(): Error! no X display: DISPLAY is not set.",
                     "DisplayManager::startUp(): Unable to allocate window!"}},
        FailedStart{"Unreachable",
                    ":987",
                    {"DisplayManager::startUp(): Error! cannot open X display ':987'.",
                     "DisplayManager::startUp(): Unable to allocate window!"}},
        // Started from the wrong folder: no configuration and no font beside it.
        FailedStart{
            "NoFont", "", {"DisplayManager::startUp(): Unable to load font from file 'zk-font.ttf'."}}),
    [](const ::testing::TestParamInfo<FailedStart> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// How many lines of lines hold text.
int countHolding(const std::vector<std::string> &lines, const std::string &text) {
    int count = 0;
    for (const std::string &line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

const char *const NO_X_DISPLAY = "X display";

}  // namespace

// A replay file that is a device, a FIFO or a link to a device is refused at once: nothing blocks
// on opening it or reads it without end, and a SIGTERM meanwhile is served.
TEST(GameBinarySpecialFiles, ReplayOfASpecialFileEndsTheStartAtOnce) {
    for (const char *replay : {"/dev/zero", "fifo", "zero-link"}) {
        const std::string folder = makeRunFolder();
        ASSERT_NE("", folder);
        ASSERT_EQ(0, mkfifo((folder + "/fifo").c_str(), 0600));
        ASSERT_EQ(0, symlink("/dev/zero", (folder + "/zero-link").c_str()));
        pid_t pid = launchGame(folder, {std::string("ZELKOR_REPLAY=") + replay}, "stderr.txt");
        ASSERT_GE(pid, 0);
        ASSERT_TRUE(waitForFile(folder + "/zelkor.log"));
        kill(pid, SIGTERM);
        int status = waitFor(pid, std::chrono::seconds(20));
        ASSERT_NE(-1, status) << replay << ": the game did not end";
        ASSERT_TRUE(WIFEXITED(status))
            << replay << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_NE(0, WEXITSTATUS(status)) << replay;
        std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
        // The signal may come first: the start is then ended before the file is even opened.
        if (WEXITSTATUS(status) == 1) {
            EXPECT_TRUE(zktest::contains(log, std::string("RecordingReader::readFile(): Error! recording '") +
                                                  replay + "' is not a regular file."))
                << replay;
        }
    }
}

// A recording that cannot be written is said once, in the log and on standard error (no
// terminal there), and the game plays on without it.
TEST(GameBinaryRecording, RecordingToAFullDeviceIsReportedOnceAndPlayGoesOn) {
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    pid_t pid = launchGame(folder, {"ZELKOR_RECORD=/dev/full"}, "stderr.txt");
    ASSERT_GE(pid, 0);
    bool playing =
        waitForLine(folder + "/zelkor.log", "Pause::Pause(): Pause enabled.  Press any other key to resume.");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!catches(pid, SIGTERM) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGTERM);
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_TRUE(playing) << "the game did not reach its loop";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(SIGTERM, WEXITSTATUS(status));
    std::vector<std::string> log = zktest::logMessages(folder + "/zelkor.log");
    EXPECT_EQ(1, countHolding(log, "/dev/full"));
    EXPECT_TRUE(zktest::contains(log,
                                 "Recorder::useSeed(): Error! cannot write recording '/dev/full' (No space "
                                 "left on device); recording stopped."));
    EXPECT_EQ(1,
              countHolding(zktest::readLines(folder + "/stderr.txt"), "cannot write recording '/dev/full'"));
}

// A replay is run for its screen text: one whose screen file cannot be written fails.
TEST(GameBinaryReplay, ExitStatusSaysWhetherTheScreenTextWasWritten) {
    struct Case {
        const char *screen;
        int status;
    };
    for (const Case &c : {Case{"screen.txt", 0}, Case{"no-folder/screen.txt", 1}, Case{"/dev/full", 1}}) {
        const std::string folder = makeRunFolder();
        ASSERT_NE("", folder);
        zktest::writeFile(folder + "/run.zkrec", "zelkor-recording 1\nseed 3\nend 5\n");
        pid_t pid = launchGame(folder, {"ZELKOR_REPLAY=run.zkrec", std::string("ZELKOR_SCREEN=") + c.screen},
                               "stderr.txt");
        ASSERT_GE(pid, 0);
        int status = waitFor(pid, std::chrono::seconds(30));
        ASSERT_NE(-1, status) << c.screen << ": the replay did not end";
        ASSERT_TRUE(WIFEXITED(status)) << c.screen;
        EXPECT_EQ(c.status, WEXITSTATUS(status)) << c.screen;
    }
}

namespace {

struct StartProblem {
    const char *name;
    std::vector<std::string> env;
    std::string config;
    std::string reason;  // what standard error says after "the game could not start: "
};

class GameBinaryStartProblem : public ::testing::TestWithParam<StartProblem> {};

// The message after a failed start names what failed, not a missing X display when that was not it;
// no failure ends in an abort.
TEST_P(GameBinaryStartProblem, MessageNamesTheRealCause) {
    const StartProblem &c = GetParam();
    const std::string folder = makeRunFolder();
    ASSERT_NE("", folder);
    // In place of the run folder's headless configuration, which the game is pointed at.
    zktest::writeFile(folder + "/headless.txt", c.config);
    pid_t pid = launchGame(folder, c.env, "stderr.txt");
    ASSERT_GE(pid, 0);
    int status = waitFor(pid, std::chrono::seconds(20));
    ASSERT_NE(-1, status) << "the game did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(1, WEXITSTATUS(status));
    std::vector<std::string> err = zktest::readLines(folder + "/stderr.txt");
    EXPECT_EQ(1, countHolding(err, "zelkor: the game could not start: " + c.reason +
                                       ". The log (zelkor.log) says more."));
    EXPECT_EQ(0, countHolding(err, NO_X_DISPLAY));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GameBinaryStartProblem,
    ::testing::Values(
        StartProblem{"UnwritableRecording",
                     {"ZELKOR_RECORD=no-folder/run.zkrec"},
                     "headless:true,\n",
                     "the recording (ZELKOR_RECORD) or replay (ZELKOR_REPLAY) could not be used"},
        StartProblem{"NoTerminal",
                     {},
                     "display_backend:terminal,\n",
                     "display_backend terminal needs a terminal on standard output"},
        StartProblem{"HugeGrid",
                     {},
                     "headless:true,\nwindow_horizontal_chars:100000,\nwindow_vertical_chars:100000,\n",
                     "the character grid in the configuration is larger than 2048 x 2048"},
        StartProblem{"LongestGrid",
                     {},
                     "headless:true,\nwindow_horizontal_chars:2147483647,\nwindow_vertical_chars:1,\n",
                     "the character grid in the configuration is larger than 2048 x 2048"}),
    [](const ::testing::TestParamInfo<StartProblem> &info) { return std::string(info.param.name); });

}  // namespace
