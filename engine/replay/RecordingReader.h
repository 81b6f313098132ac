#pragma once

#include "Recording.h"

#include <string>

namespace zk {

// Largest recording file read, in bytes: an hour of play with input at every step is a few
// megabytes.
const long long RECORDING_FILE_LIMIT = 64 * 1024 * 1024;

// Reads the text form of a Recording (see Recording.h). Anything cut short or malformed is refused
// with a message that names the line.
class RecordingReader {
  public:
    // Fills recording from text. Returns 0, or -1 with the reason in error ("line 7: ...") and
    // recording left empty.
    static int read(const std::string &text, Recording &recording, std::string &error);
    // Reads the file at path. Returns 0, or -1 after one log line naming the file and the reason
    // (also for anything but a regular file of at most RECORDING_FILE_LIMIT bytes).
    static int readFile(const std::string &path, Recording &recording);

  private:
    static int readStep(const std::string &line, Recording::Step &step, std::string &error);
    static int readItem(const std::string &item, Recording::Step &step, std::string &error);
};

}  // namespace zk
