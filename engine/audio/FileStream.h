#pragma once

#include "ReadableFile.h"

#include <SFML/System/InputStream.hpp>

#include <string>

namespace zk {

// A checked file (see ReadableFile) as a stream SFML's loaders read from, so that what they decode
// is the very file that was checked. Must outlive whatever streams from it (music, a font).
class FileStream : public sf::InputStream {
  public:
    FileStream() = default;

    // Opens path when it is a regular file of at most limit bytes (any size when limit is negative).
    // Returns 0, or -1 with the reason in getFile().getProblem().
    int open(const std::string &path, long long limit);
    // The checked file underneath.
    const ReadableFile &getFile() const;

    // sf::InputStream: bytes read, the new position, the position, the size; -1 on failure.
    sf::Int64 read(void *p_data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

  private:
    ReadableFile file;
    sf::Int64 position = 0;
};

}  // namespace zk
