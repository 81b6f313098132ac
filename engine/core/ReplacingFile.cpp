#include "ReplacingFile.h"

#include <cerrno>
#include <climits>  // PATH_MAX
#include <cstdio>   // std::rename
#include <cstdlib>  // realpath
#include <cstring>  // std::strerror
#include <fcntl.h>  // open
#include <sys/stat.h>
#include <unistd.h>  // write, fsync, close, unlink, getpid

namespace zk {

namespace {

// Where a path's content lives: the file a symbolic link names (the link stays), or path itself.
std::string targetOf(const std::string &path) {
    struct stat link_info;
    if (lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

// Distinct names for the new files of one process.
unsigned long next_name = 0;

}  // namespace

ReplacingFile::ReplacingFile() : fd(-1), failed(false) {}

ReplacingFile::~ReplacingFile() { abandon(); }

int ReplacingFile::fail(const std::string &why) {
    error = why;
    failed = true;
    return -1;
}

int ReplacingFile::open(const std::string &path) {
    abandon();
    error.clear();
    failed = false;
    target = targetOf(path);
    struct stat info;
    bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) return fail("is a folder");
        // Nothing there to keep whole, and a device must not be replaced by a file.
        fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail(std::strerror(errno));
        return 0;
    }
    // Created exclusively (never through a link someone put there); the process's umask applies as
    // it would to the file written in place.
    for (int tries = 0; tries < 100 && fd < 0; tries++) {
        temporary = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(next_name++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temporary.clear();
        return fail(std::strerror(errno));
    }
    // The file it replaces keeps who may read it.
    if (exists) fchmod(fd, info.st_mode & 07777);
    return 0;
}

bool ReplacingFile::isOpen() const { return fd >= 0; }

int ReplacingFile::write(const char *data, size_t size) {
    if (fd < 0) return fail("not open");
    if (failed) return -1;
    while (size > 0) {
        ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return fail(wrote < 0 ? std::strerror(errno) : "nothing written");
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return 0;
}

int ReplacingFile::commit() {
    if (fd < 0) return fail("not open");
    if (temporary.empty()) {
        int closed = close(fd);
        fd = -1;
        if (failed) return -1;
        return closed == 0 ? 0 : fail(std::strerror(errno));
    }
    // On the disk before the rename: otherwise a crash soon after could leave an empty file where
    // the old one was.
    if (!failed && fsync(fd) != 0) fail(std::strerror(errno));
    if (close(fd) != 0 && !failed) fail(std::strerror(errno));
    fd = -1;
    if (!failed && std::rename(temporary.c_str(), target.c_str()) != 0) fail(std::strerror(errno));
    if (failed) {
        unlink(temporary.c_str());
        temporary.clear();
        return -1;
    }
    temporary.clear();
    return 0;
}

void ReplacingFile::abandon() {
    if (fd >= 0) close(fd);
    fd = -1;
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
}

const std::string &ReplacingFile::getError() const { return error; }

const std::string &ReplacingFile::getTemporaryName() const { return temporary; }

int ReplacingFile::writeWhole(const std::string &path, const std::string &bytes, std::string &error) {
    ReplacingFile file;
    if (file.open(path) != 0 || file.write(bytes.data(), bytes.size()) != 0 || file.commit() != 0) {
        error = file.getError();
        file.abandon();
        return -1;
    }
    error.clear();
    return 0;
}

}  // namespace zk
