#pragma once

#include <string>

namespace zk {

// A file written as the new content of a path, as every writer of the engine writes: into a new file
// beside the old one (same folder, so on the same file system), put in the old one's place by a rename
// only once it is whole and on the disk. A write that fails (a full disk, a size limit, a crash) leaves
// the old file as it was. A path that names a device or a FIFO cannot be replaced: it is written in
// place. A symbolic link keeps pointing at the file it names, which is replaced; a replaced file keeps
// its permissions.
class ReplacingFile {
  public:
    // Nothing open.
    ReplacingFile();
    // Abandons what was not committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Starts the new content of path (abandoning any started before). Returns 0, or -1 with
    // getError saying why (nothing is changed then).
    int open(const std::string &path);
    bool isOpen() const;
    // Appends size bytes of data. Returns 0, or -1 with getError (the old file is still whole; the
    // new content is then abandoned by commit).
    int write(const char *data, size_t size);
    // Puts the new content in the place of path, once it is on the disk. Returns 0, or -1 with
    // getError: the old file is then as it was and the new one is removed.
    int commit();
    // Removes the new content; path stays as it was. Does nothing when nothing is open.
    void abandon();
    // Why the last operation failed ("No space left on device"), or "".
    const std::string &getError() const;
    // The name the new content is written under until commit ("" when nothing is open).
    const std::string &getTemporaryName() const;

    // Writes the whole of bytes as the new content of path. Returns 0, or -1 with error set (the old
    // file then whole).
    static int writeWhole(const std::string &path, const std::string &bytes, std::string &error);

  private:
    int fail(const std::string &why);

    int fd;
    // Where the content goes in the end, with symbolic links followed.
    std::string target;
    // The new file beside target; "" when written in place.
    std::string temporary;
    bool failed;
    std::string error;
};

}  // namespace zk
