#pragma once

#include "ReadableFile.h"

#include <algorithm>  // std::min
#include <cstring>    // std::memcpy
#include <string>
#include <utility>  // std::declval
#include <vector>

namespace zk {

// A checked file (see ReadableFile) as a stream a media library's loaders read from, so that what
// they decode is the very file that was checked. Stream is the library's abstract input stream
// (sf::InputStream): the window backend and the audio each name their own, and this folder needs
// neither library. Must outlive whatever streams from it (music, a font).
template <class Stream>
class FileStream : public Stream {
  public:
    // The library's own offset type (sf::Int64).
    using Offset = decltype(std::declval<Stream &>().tell());

    // Opens path when it is a regular file of at most limit bytes (any size when limit is negative).
    // Returns 0, or -1 with the reason in getFile().getProblem().
    int open(const std::string &path, long long limit) {
        position = 0;
        block_start = 0;
        block_length = 0;
        return file.open(path, limit);
    }
    // Reads the whole file into memory (see ReadableFile::readIntoMemory), so that the checks and the
    // loader that follow read the same bytes. Returns 0, or -1 with the reason in getFile().getProblem().
    int readIntoMemory() { return file.readIntoMemory(); }
    // The checked file underneath.
    const ReadableFile &getFile() const { return file; }

    // Bytes read, the new position, the position, the size; -1 on failure.
    Offset read(void *p_data, Offset size) override {
        if (!file.isOpen() || size < 0) return -1;
        long long got = 0;
        if (file.isInMemory() || size >= BLOCK_SIZE) {
            got = file.readAt(position, p_data, size);
        } else {
            // Decoders read a sample or a header field at a time: served from one block read ahead, not a
            // system call each.
            if (position < block_start || position + size > block_start + block_length) {
                block.resize(static_cast<size_t>(BLOCK_SIZE));
                block_start = position;
                block_length = file.readAt(position, block.data(), BLOCK_SIZE);
                if (block_length < 0) {
                    block_length = 0;
                    return -1;
                }
            }
            got = std::min<long long>(size, block_start + block_length - position);
            if (got > 0)
                std::memcpy(p_data, block.data() + (position - block_start), static_cast<size_t>(got));
        }
        if (got > 0) position += got;
        return got;
    }
    Offset seek(Offset new_position) override {
        if (!file.isOpen() || new_position < 0) return -1;
        position = new_position;
        return position;
    }
    Offset tell() override { return file.isOpen() ? position : -1; }
    Offset getSize() override { return file.isOpen() ? file.getSize() : -1; }

  private:
    static constexpr long long BLOCK_SIZE = 64 * 1024;
    ReadableFile file;
    Offset position = 0;
    // The bytes read ahead: block_length of them from block_start.
    std::vector<char> block;
    long long block_start = 0;
    long long block_length = 0;
};

}  // namespace zk
