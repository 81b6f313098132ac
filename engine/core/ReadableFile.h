#pragma once

#include <string>

namespace zk {

// A file opened for reading and checked on its descriptor, as every reader of the engine opens what
// it reads: a FIFO or a device never holds the caller at open, and only a regular file of at most a
// given size is kept open. Checking the descriptor, not the name, leaves no window for the name to
// be swapped for a special file between the check and the read.
class ReadableFile {
  public:
    // Why a file was refused.
    enum Status {
        READABLE,     // open, a regular file within the limit
        NOT_OPENED,   // the name could not be opened (missing, no permission...)
        NOT_REGULAR,  // a directory, FIFO, device or socket (also through a symbolic link)
        TOO_LARGE,    // more bytes than the limit
    };

    // No file.
    ReadableFile();
    ~ReadableFile();
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;

    // Opens path and keeps it open when it is a regular file of at most limit bytes (any size when
    // limit is negative). Returns 0, or -1 with getStatus and getProblem saying why.
    int open(const std::string &path, long long limit);
    // Closes the file (also done by the destructor).
    void close();

    bool isOpen() const;
    Status getStatus() const;
    // Why the last open or read failed, without the file's name, worded to follow "'name' is"
    // ("not a regular file", "2048 bytes; the limit is 1024"); "" after a successful open.
    const std::string &getProblem() const;
    // The descriptor of the open file, or -1.
    int getDescriptor() const;
    // The size the file had when opened.
    long long getSize() const;

    // Reads the whole file into text. Returns 0, or -1 (with getProblem) when it cannot be read or
    // has grown past its limit since it was opened.
    int readAll(std::string &text);
    // Reads up to count bytes at offset. Returns the bytes read (0 at the end), or -1.
    long long readAt(long long offset, void *p_buffer, long long count) const;
    // Reads the whole file into memory, once: from then on getSize, readAt and readAll answer from
    // those bytes, so that what checks a file and what decodes it see the very same bytes however
    // the file changes meanwhile. Returns 0, or -1 (the file closed, with getStatus and getProblem)
    // when it cannot be read or has grown past its limit.
    int readIntoMemory();
    // Whether readIntoMemory holds the file's bytes.
    bool isInMemory() const;

  private:
    int fail(Status status, const std::string &problem);

    int fd;
    long long size;
    long long limit;
    Status status;
    bool in_memory;
    std::string bytes;
    std::string problem;
};

}  // namespace zk
