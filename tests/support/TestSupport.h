#pragma once

#include "Box.h"
#include "Vector.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Helpers shared by the test programs. Every test process runs in a scratch folder of its own,
// made by the test main, so files written here never collide between parallel tests.

namespace zk {
// Teach GoogleTest to print the engine's value types.
void PrintTo(const Vector &v, std::ostream *os);
void PrintTo(const Box &b, std::ostream *os);
}  // namespace zk

namespace zktest {

// The whole content of a file, or "" when it cannot be read.
std::string readFile(const std::string &path);
// The lines of a file, without their newlines.
std::vector<std::string> readLines(const std::string &path);
// Writes text to a file, replacing it.
void writeFile(const std::string &path, const std::string &text);
// A path inside the source tree, for fixtures and data files.
std::string sourcePath(const std::string &relative);
// A log line without its "HH:MM:SS NNNN " prefix (the default prefixes), or the line unchanged.
std::string message(const std::string &line);
// The messages of every line of the log file at path.
std::vector<std::string> logMessages(const std::string &path);
// Whether some line of lines equals text.
bool contains(const std::vector<std::string> &lines, const std::string &text);

// Writes a configuration file with the given "key:value," lines, points ZELKOR_CONFIG at it and
// resets the configuration singleton to its defaults.
void useConfig(const std::string &text);
// A headless configuration: no window, no input, steps of frame_time milliseconds.
void useHeadlessConfig(int frame_time = 33);

// Keeps the loaded OpenGL driver ("*_dri.so") in memory to the end of the process. Mesa unloads it
// when the last window closes, and LeakSanitizer then cannot tell its own leaks from the engine's
// at exit; call it once a window is open.
void keepGraphicsDriverLoaded();
// Whether process pid has a handler installed for sig, read from the caught-signals mask in /proc.
bool catchesSignal(int pid, int sig);

// The lines of text, without their newlines (a last line without one counts too).
std::vector<std::string> splitLines(const std::string &text);
// Runs a shell command and returns what it wrote on its standard output.
std::string runCommand(const std::string &command);
// Waits until condition holds, checking every 20 ms, at most timeout (generous by default: the machines
// running the tests are often loaded). Returns whether it held.
bool waitFor(const std::function<bool()> &condition, std::chrono::seconds timeout = std::chrono::seconds(30));

}  // namespace zktest
