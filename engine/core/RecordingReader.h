#pragma once

#include "Recording.h"

#include <string>

namespace zk {

// Reads the text form of a Recording (see Recording.h). Anything cut short or malformed is refused
// with a message that names the line.
class RecordingReader {
  public:
    // Fills recording from text. Returns 0, or -1 with the reason in error ("line 7: ...") and
    // recording left empty.
    static int read(const std::string &text, Recording &recording, std::string &error);
    // Reads the file at path. Returns 0, or -1 after one log line naming the file and the reason.
    static int readFile(const std::string &path, Recording &recording);

  private:
    static int readStep(const std::string &line, Recording::Step &step, std::string &error);
    static int readItem(const std::string &item, Recording::Step &step, std::string &error);
};

}  // namespace zk
