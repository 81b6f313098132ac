// Starts the game's window again and again on an X server of the test's own that resets whenever
// its last client leaves (no -noreset), as a plain Xvfb or a desktop's display manager does: a
// start that connects while the server resets must still never abort.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGTERM, SIGABRT
#include <cstdio>   // std::freopen
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <poll.h>  // poll
#include <string>
#include <sys/wait.h>  // waitpid
#include <thread>      // std::this_thread::sleep_for
#include <unistd.h>    // fork, execve, pipe, environ
#include <vector>

namespace {

const char *const XVFB = "/usr/bin/Xvfb";

// Waits for pid to end, at most timeout; kills it when it does not. Returns the wait status, or -1.
int waitFor(pid_t pid, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// An Xvfb on a free display number, which it picks and tells through -displayfd.
class OwnXServer {
  public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (!std::freopen("/dev/null", "w", stderr)) _exit(125);
            std::string fd_text = std::to_string(fds[1]);
            execl(XVFB, XVFB, "-displayfd", fd_text.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                  "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its number once it accepts connections.
        pollfd ready = {fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (pid > 0 && poll(&ready, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~OwnXServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitFor(pid, std::chrono::seconds(20));
    }
    std::string display;

  private:
    pid_t pid = -1;
};

// Runs the game once in folder on display; returns its wait status, or -1 when it did not end.
int runGame(const std::string &folder, const std::string &display) {
    std::vector<std::string> env_text = {"DISPLAY=" + display, "ZELKOR_CONFIG=window.txt",
                                         "ZELKOR_REPLAY=run.zkrec", "ALSOFT_DRIVERS=null"};
    for (char **p = environ; *p; p++) {
        std::string entry = *p;
        if (entry.rfind("ZELKOR_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
            entry.rfind("ALSOFT_", 0) != 0)
            env_text.push_back(entry);
    }
    std::vector<char *> env;
    for (std::string &entry : env_text) env.push_back(&entry[0]);
    env.push_back(nullptr);
    char *const argv[] = {const_cast<char *>(ZK_GAME_BINARY), nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!std::freopen("stderr.txt", "a", stderr)) _exit(125);
        execve(ZK_GAME_BINARY, argv, env.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    return waitFor(pid, std::chrono::seconds(60));
}

}  // namespace

TEST(GameStart, WindowStartsOnAResettingServerNeverAbort) {
    if (access(XVFB, X_OK) != 0) GTEST_SKIP() << "needs " << XVFB;
    OwnXServer server;
    ASSERT_NE("", server.display) << "Xvfb did not start";

    char folder_name[] = "starts-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder_name));
    const std::string folder = folder_name;
    std::filesystem::copy_file(zktest::sourcePath("zk-font.ttf"), folder + "/zk-font.ttf");
    zktest::writeFile(folder + "/window.txt", "frame_time:10,\n");
    // Two steps, then the replay ends the run by itself.
    zktest::writeFile(folder + "/run.zkrec", "zelkor-recording 1\nseed 1\nend 2\n");

    const int STARTS = 50;
    int aborted = 0, failed = 0;
    for (int i = 0; i < STARTS; i++) {
        int status = runGame(folder, server.display);
        ASSERT_NE(-1, status) << "start " << i << " did not end";
        bool abort = (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) ||
                     (WIFEXITED(status) && WEXITSTATUS(status) == 134);
        aborted += abort ? 1 : 0;
        failed += (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ? 1 : 0;
    }
    EXPECT_EQ(0, aborted) << "of " << STARTS << " starts";
    // A start that succeeds writes nothing there: the font it took and the like are the log's.
    if (failed == 0) EXPECT_EQ("", zktest::readFile(folder + "/stderr.txt"));
    EXPECT_EQ(0, failed) << "of " << STARTS << " starts; standard error:\n"
                         << zktest::readFile(folder + "/stderr.txt");
}
