/*
 * Gives the tests file access, log reading, configuration set-up, process probes and waiting. Log
 * checks read a file into lines and strip each line's prefix, so tests compare bare messages.
 * Configuration helpers build on one another: the headless one composes text for useConfig, which
 * changes the process environment and the configuration singleton, so its effect outlasts the
 * calling test. A file, process or pipe that cannot be opened shows up as an empty or false
 * result, not as an error.
 */
#include "TestSupport.h"

#include "Config.h"

#include <cstdlib>  // setenv
#include <cstring>  // std::strstr
#include <dlfcn.h>  // dlopen
#include <link.h>   // dl_iterate_phdr
#include <chrono>
#include <cstdio>  // popen
#include <fstream>
#include <sstream>
#include <thread>

namespace zk {

// Sits in namespace zk, not zktest, because GoogleTest finds PrintTo by argument-dependent lookup
// in the namespace of the printed type.
void PrintTo(const Vector &v, std::ostream *os) { *os << v.toString(); }

void PrintTo(const Box &b, std::ostream *os) { *os << b.toString(); }

}  // namespace zk

namespace zktest {

std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    return ss.str();
}

std::vector<std::string> readLines(const std::string &path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

std::string sourcePath(const std::string &relative) { return std::string(ZK_SOURCE_DIR) + "/" + relative; }

std::string message(const std::string &line) {
    // "HH:MM:SS" + blank + "%4d" + blank: 14 characters when the step count fits four columns.
    if (line.size() >= 14 && line[2] == ':' && line[5] == ':' && line[8] == ' ' && line[13] == ' ') {
        return line.substr(14);
    }
    // A step count of 10000 fills five columns and puts a digit at index 13, so that line comes
    // back whole, prefix included.
    return line;
}

std::vector<std::string> logMessages(const std::string &path) {
    std::vector<std::string> messages;
    for (const std::string &line : readLines(path)) messages.push_back(message(line));
    return messages;
}

bool contains(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &line : lines) {
        if (line == text) return true;
    }
    return false;
}

void useConfig(const std::string &text) {
    writeFile("test-config.txt", text);
    // The path is relative, so it holds only while the process stays in the folder it wrote to.
    // The last argument replaces the value left by an earlier call.
    setenv("ZELKOR_CONFIG", "test-config.txt", 1);
    zk::Config::getInstance().reset();
}

void useHeadlessConfig(int frame_time) {
    useConfig("headless:true,\nframe_time:" + std::to_string(frame_time) + ",\n");
}

void keepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](struct dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                // Only promotes the loaded driver: RTLD_NOLOAD never loads anything new.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // A non-zero result would end the walk over the loaded libraries; zero lets it reach
            // the ones still to come.
            return 0;
        },
        nullptr);
}

bool catchesSignal(int pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        // Signal n is bit n - 1 of the mask: with 4002 in hexadecimal, bits 1 and 14 are set, so
        // signals 2 and 15 are caught.
        return (mask >> (sig - 1)) & 1;
    }
    return false;
}

std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the newline. "a\n\nb" gives "a", "" and "b", while "a\n" gives "a" alone,
        // since start then equals the size and the loop ends.
        start = end + 1;
    }
    return lines;
}

std::string runCommand(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

bool waitFor(const std::function<bool()> &condition, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look, as the condition may have come true during the final sleep; it also gives a
    // zero timeout one check.
    return condition();
}

}  // namespace zktest
