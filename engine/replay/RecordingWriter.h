#pragma once

#include "Recording.h"
#include "ReplacingFile.h"

#include <string>

namespace zk {

// Writes a Recording's text form (see Recording.h) line by line into a new file beside the one named,
// which takes that name once the end line is written: a recording that fails leaves the file that was
// there before whole. Each line reaches the new file as it is written, so that a run that dies keeps
// everything up to its last step there (ReplacingFile::getTemporaryName).
class RecordingWriter {
  public:
    RecordingWriter();
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter &) = delete;
    RecordingWriter &operator=(const RecordingWriter &) = delete;

    // Starts the new file for path. Returns 0, or -1 after a log line.
    int open(const std::string &path);
    bool isOpen() const;
    // Writes the format line and the seed. Returns 0, or -1 when not open or the write failed (not
    // logged: the recorder says so, once).
    int writeStart(int seed);
    // Writes one step's line; a step with nothing in it writes nothing. Returns as writeStart.
    int writeStep(const Recording::Step &step);
    // Writes the end line and puts the file in the place of path. Returns as writeStart.
    int writeEnd(int end);
    // Drops the new file without an end line (a recording that failed): path stays as it was.
    void close();
    // The name the recording is written under until its end line ("" when none is being written).
    const std::string &getTemporaryName() const;
    // Why the last write failed ("No space left on device"), or "".
    const std::string &getError() const;

    // The text of a step's line, without its newline.
    static std::string stepLine(const Recording::Step &step);
    // The whole text of a recording.
    static std::string textOf(const Recording &recording);

  private:
    int writeLine(const std::string &line);

    ReplacingFile file;
    std::string path;
    std::string error;
};

}  // namespace zk
