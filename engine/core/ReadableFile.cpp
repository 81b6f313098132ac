#include "ReadableFile.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <cstring>     // std::strerror, std::memcpy
#include <fcntl.h>     // open, fcntl, O_NONBLOCK
#include <sys/stat.h>  // fstat, S_ISREG
#include <unistd.h>    // read, pread, close

namespace zk {

ReadableFile::ReadableFile() : fd(-1), size(0), limit(-1), status(NOT_OPENED), in_memory(false) {}

ReadableFile::~ReadableFile() { close(); }

int ReadableFile::fail(Status new_status, const std::string &new_problem) {
    close();
    status = new_status;
    problem = new_problem;
    return -1;
}

int ReadableFile::open(const std::string &path, long long new_limit) {
    close();
    limit = new_limit;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come, and a signal does
    // not end that wait.
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return fail(NOT_OPENED, std::string("not readable (") + std::strerror(errno) + ")");
    fd = opened;
    struct stat info {};
    if (fstat(fd, &info) != 0) return fail(NOT_OPENED, std::strerror(errno));
    // A device such as /dev/zero never ends and a directory reads as nothing: both only look like
    // files by name.
    if (!S_ISREG(info.st_mode)) return fail(NOT_REGULAR, "not a regular file");
    size = static_cast<long long>(info.st_size);
    if (limit >= 0 && size > limit) {
        long long found = size;
        fail(TOO_LARGE, std::to_string(found) + " bytes; the limit is " + std::to_string(limit));
        size = found;
        return -1;
    }
    // Reads of a regular file do not block anyway; clearing the flag keeps them plain reads.
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    status = READABLE;
    problem.clear();
    return 0;
}

void ReadableFile::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    size = 0;
    in_memory = false;
    bytes.clear();
    bytes.shrink_to_fit();
    status = NOT_OPENED;
}

bool ReadableFile::isOpen() const { return fd >= 0; }

ReadableFile::Status ReadableFile::getStatus() const { return status; }

const std::string &ReadableFile::getProblem() const { return problem; }

int ReadableFile::getDescriptor() const { return fd; }

long long ReadableFile::getSize() const { return size; }

int ReadableFile::readAll(std::string &text) {
    text.clear();
    if (fd < 0) return -1;
    if (in_memory) {
        text = bytes;
        return 0;
    }
    // The file may have grown since it was measured: read no further than the limit allows.
    long long most = limit >= 0 ? limit : size;
    text.resize(static_cast<size_t>(size));
    long long done = 0;
    while (true) {
        if (done == static_cast<long long>(text.size())) {
            if (done > most) break;
            // One byte more than expected tells a file that grew from one that ended.
            text.resize(static_cast<size_t>(done) + (done < most ? 4096 : 1));
        }
        ssize_t got = pread(fd, &text[static_cast<size_t>(done)], text.size() - static_cast<size_t>(done),
                            static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("unreadable (") + std::strerror(errno) + ")";
            text.clear();
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    if (done > most) {
        status = TOO_LARGE;
        problem = "over " + std::to_string(most) + " bytes (it grew while being read)";
        text.clear();
        return -1;
    }
    text.resize(static_cast<size_t>(done));
    return 0;
}

long long ReadableFile::readAt(long long offset, void *p_buffer, long long count) const {
    if (fd < 0 || offset < 0 || count < 0) return -1;
    if (in_memory) {
        long long held = static_cast<long long>(bytes.size());
        long long got = offset >= held ? 0 : std::min(count, held - offset);
        if (got > 0) std::memcpy(p_buffer, bytes.data() + offset, static_cast<size_t>(got));
        return got;
    }
    long long done = 0;
    char *p_bytes = static_cast<char *>(p_buffer);
    while (done < count) {
        ssize_t got =
            pread(fd, p_bytes + done, static_cast<size_t>(count - done), static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += got;
    }
    return done;
}

int ReadableFile::readIntoMemory() {
    if (fd < 0) return -1;
    if (in_memory) return 0;
    std::string read;
    if (readAll(read) != 0) return fail(status == TOO_LARGE ? TOO_LARGE : NOT_OPENED, problem);
    bytes.swap(read);
    size = static_cast<long long>(bytes.size());
    in_memory = true;
    return 0;
}

bool ReadableFile::isInMemory() const { return in_memory; }

}  // namespace zk
