#pragma once

// Helpers for the tests that use the engine as another project would: the engine is installed from
// this build into BUILD/package-test/prefix and the examples are built against that install in
// BUILD/package-test/<example>. Both are incremental, so the window tests reuse what the headless
// tests made, and only what changed is redone. The examples and the install are run as separate
// programs.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>  // kill, SIGKILL
#include <cstdio>   // popen
#include <filesystem>
#include <fcntl.h>  // open
#include <fstream>
#include <string>
#include <sys/file.h>  // flock
#include <sys/wait.h>  // waitpid
#include <thread>
#include <unistd.h>  // fork, execve, chdir, close, environ
#include <vector>

namespace zkpkg {

const std::string WORK = std::string(ZK_BUILD_DIR) + "/package-test";
const std::string PREFIX = WORK + "/prefix";

// Runs a shell command; its standard output and error go to output. Returns the exit status.
inline int run(const std::string &command, std::string &output) {
    output.clear();
    FILE *p = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) output += buffer;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quoted(const std::string &text) { return "'" + text + "'"; }

// Holds an exclusive lock on the package work folder while alive: parallel test processes must not
// install or build over each other.
class WorkLock {
  public:
    WorkLock() {
        std::string ignored;
        run("mkdir -p " + quoted(WORK), ignored);
        fd = open((WORK + "/lock").c_str(), O_CREAT | O_RDWR, 0644);
        if (fd >= 0) flock(fd, LOCK_EX);
    }
    ~WorkLock() {
        if (fd >= 0) close(fd);
    }
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

  private:
    int fd = -1;
};

// Installs the engine of this build into PREFIX. Returns the install's exit status; output says why.
inline int installEngine(std::string &output) {
    WorkLock lock;
    int result = run(
        quoted(ZK_CMAKE_COMMAND) + " --install " + quoted(ZK_BUILD_DIR) + " --prefix " + quoted(PREFIX),
        output);
    // Headers an earlier build installed and this one does not (gone, or internal now) go, so that
    // every header left is one this install wrote. Only those: another test may be compiling
    // against the install meanwhile.
    const std::string manifest = zktest::readFile(std::string(ZK_BUILD_DIR) + "/install_manifest.txt");
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(PREFIX + "/include/zk", error)) {
        if (manifest.find(entry.path().string() + "\n") == std::string::npos)
            std::filesystem::remove(entry.path(), error);
    }
    return result;
}

// Configures (once) and builds examples/<name> against the installed engine. Returns the path of its
// program, or "" (output says why).
inline std::string buildExample(const std::string &name, std::string &output) {
    if (installEngine(output) != 0) return "";
    WorkLock lock;
    const std::string build = WORK + "/" + name;
    std::string configure = quoted(ZK_CMAKE_COMMAND) + " -S " +
                            quoted(std::string(ZK_SOURCE_DIR) + "/examples/" + name) + " -B " +
                            quoted(build) + " -DCMAKE_PREFIX_PATH=" + quoted(PREFIX) +
                            " -DCMAKE_CXX_COMPILER=" + quoted(ZK_CXX_COMPILER);
    if (std::string(ZK_CXX_LAUNCHER).size() > 0)
        configure += " -DCMAKE_CXX_COMPILER_LAUNCHER=" + quoted(ZK_CXX_LAUNCHER);
    if (run(configure, output) != 0) return "";
    if (run(quoted(ZK_CMAKE_COMMAND) + " --build " + quoted(build), output) != 0) return "";
    return build + "/" + name;
}

inline bool catches(pid_t pid, int sig) { return zktest::catchesSignal(pid, sig); }

// A program started in a folder with ZELKOR_CONFIG naming config (and ZELKOR_LOG naming log, when
// given); killed at the end if still running.
class Program {
  public:
    Program(const std::string &path, const std::string &folder, const std::string &config,
            const std::string &log = "") {
        std::vector<std::string> env_text = {"ZELKOR_CONFIG=" + config};
        if (!log.empty()) env_text.push_back("ZELKOR_LOG=" + log);
        for (char **p = environ; *p; p++) {
            if (std::string(*p).rfind("ZELKOR_", 0) != 0) env_text.push_back(*p);
        }
        std::vector<char *> env;
        for (std::string &entry : env_text) env.push_back(&entry[0]);
        env.push_back(nullptr);
        char *const argv[] = {const_cast<char *>(path.c_str()), nullptr};
        pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            execve(path.c_str(), argv, env.data());
            _exit(127);
        }
    }
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    pid_t id() const { return pid; }

    // Waits for the program to end. Returns its wait status, or -1 when it is still running after
    // timeout.
    int waitExit(std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

  private:
    pid_t pid = -1;
};

}  // namespace zkpkg
