// Gzip through zlib, in the native build.
#include "Gzip.h"

#include "LogManager.h"

#include <zlib.h>

#include <cstring>  // std::memset

namespace zk {

bool gunzip(const std::string &packed, long long limit, std::string &unpacked, const char *who,
            const std::string &path) {
    LogManager &log = LogManager::getInstance();
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 16 + the largest window: gzip framing only, so that other data is refused at its first bytes.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        log.writeLog("%s: Error! cannot start unpacking \"%s\"", who, path.c_str());
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    unpacked.clear();
    char buffer[16384];
    int result = Z_OK;
    bool too_large = false;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        size_t produced = sizeof buffer - stream.avail_out;
        if (static_cast<long long>(unpacked.size() + produced) > limit) {
            too_large = true;
            break;
        }
        unpacked.append(buffer, produced);
        // No progress with input left or no input at all means the data ends early.
        if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && stream.avail_in == 0)) break;
    }
    inflateEnd(&stream);
    if (too_large) {
        log.writeLog("%s: Error! \"%s\" unpacks to more than %lld bytes", who, path.c_str(), limit);
        return false;
    }
    if (result != Z_STREAM_END) {
        log.writeLog("%s: Error! \"%s\" is not whole gzip data", who, path.c_str());
        return false;
    }
    return true;
}

bool gzip(const std::string &data, std::string &packed) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 16 + the largest window: gzip framing, as REXPaint writes.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return false;
    packed.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace zk
