#pragma once

#include "Recording.h"

#include <cstdio>  // FILE
#include <string>

namespace zk {

// Writes a Recording's text form (see Recording.h) line by line, each line flushed as it is
// written, so that a run that dies keeps everything up to its last step.
class RecordingWriter {
  public:
    RecordingWriter();
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter &) = delete;
    RecordingWriter &operator=(const RecordingWriter &) = delete;

    // Creates (or empties) the file at path. Returns 0, or -1 after a log line.
    int open(const std::string &path);
    bool isOpen() const;
    // Writes the format line and the seed. Returns 0, or -1 when not open or the write failed (not
    // logged: the recorder says so, once).
    int writeStart(int seed);
    // Writes one step's line; a step with nothing in it writes nothing. Returns as writeStart.
    int writeStep(const Recording::Step &step);
    // Writes the end line and closes the file. Returns as writeStart.
    int writeEnd(int end);
    // Closes the file without an end line (a recording that failed).
    void close();
    // Why the last write failed ("No space left on device"), or "".
    const std::string &getError() const;

    // The text of a step's line, without its newline.
    static std::string stepLine(const Recording::Step &step);
    // The whole text of a recording.
    static std::string textOf(const Recording &recording);

  private:
    int writeLine(const std::string &line);

    std::FILE *p_file;
    std::string path;
    std::string error;
};

}  // namespace zk
