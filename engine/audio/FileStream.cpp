/*
 * Adapts a file read at explicit offsets to a sequential stream: open rewinds, read advances the
 * shared position, seek sets it.
 */
#include "FileStream.h"

namespace zk {

int FileStream::open(const std::string &path, long long limit) {
    position = 0;
    return file.open(path, limit);
}

const ReadableFile &FileStream::getFile() const { return file; }

sf::Int64 FileStream::read(void *p_data, sf::Int64 size) {
    if (!file.isOpen() || size < 0) return -1;
    long long got = file.readAt(position, p_data, size);
    // Only bytes delivered count: 10 read at 100 give 110, while a failure or end of file leaves
    // 100.
    if (got > 0) position += got;
    return got;
}

sf::Int64 FileStream::seek(sf::Int64 new_position) {
    // Only negative positions are refused; the file's size is not consulted.
    if (!file.isOpen() || new_position < 0) return -1;
    position = new_position;
    return position;
}

sf::Int64 FileStream::tell() { return file.isOpen() ? position : -1; }

sf::Int64 FileStream::getSize() { return file.isOpen() ? file.getSize() : -1; }

}  // namespace zk
