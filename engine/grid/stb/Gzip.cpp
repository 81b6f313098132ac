// Gzip through stb's header-only inflate and deflate, in the browser build (no zlib there). It
// accepts and refuses what the zlib build does: a single gzip member whose size and check value
// match what it unpacks to.
#include "Gzip.h"

#include "LogManager.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

#include <climits>  // INT_MAX
#include <cstdint>  // std::uint32_t
#include <cstdlib>  // std::free
#include <memory>   // std::unique_ptr

namespace zk {

namespace {

const unsigned char GZIP_FLAG_HCRC = 2, GZIP_FLAG_EXTRA = 4, GZIP_FLAG_NAME = 8, GZIP_FLAG_COMMENT = 16;

std::uint32_t crc32Of(const unsigned char *p_data, size_t size) {
    static std::uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (std::uint32_t n = 0; n < 256; n++) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; i++) crc = table[(crc ^ p_data[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::uint32_t le32(const unsigned char *p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putLe32(std::string &out, std::uint32_t value) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Where the deflate data of a gzip member starts, or 0 when the header is not whole gzip.
size_t deflateStart(const unsigned char *p, size_t size) {
    if (size < 18 || p[0] != 0x1f || p[1] != 0x8b || p[2] != 8) return 0;
    unsigned char flags = p[3];
    size_t at = 10;
    if (flags & GZIP_FLAG_EXTRA) {
        if (at + 2 > size) return 0;
        at += 2 + (static_cast<size_t>(p[at]) | static_cast<size_t>(p[at + 1]) << 8);
    }
    for (unsigned char flag : {GZIP_FLAG_NAME, GZIP_FLAG_COMMENT}) {
        if (!(flags & flag)) continue;
        while (at < size && p[at] != 0) at++;
        at++;
    }
    if (flags & GZIP_FLAG_HCRC) at += 2;
    // The trailer (check value and size) follows the data.
    return at + 8 <= size ? at : 0;
}

}  // namespace

bool gunzip(const std::string &packed, long long limit, std::string &unpacked, const char *who,
            const std::string &path) {
    LogManager &log = LogManager::getInstance();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(packed.data());
    size_t start = deflateStart(p, packed.size());
    unpacked.clear();
    if (start == 0 || packed.size() > static_cast<size_t>(INT_MAX)) {
        log.writeLog("%s: Error! \"%s\" is not whole gzip data", who, path.c_str());
        return false;
    }
    // The trailer's size sizes the buffer; the inflate may not write past it, so a trailer that lies
    // makes a failed unpacking, never a larger allocation.
    std::uint32_t declared = le32(p + packed.size() - 4);
    if (static_cast<long long>(declared) > limit) {
        log.writeLog("%s: Error! \"%s\" unpacks to more than %lld bytes", who, path.c_str(), limit);
        return false;
    }
    std::string buffer(static_cast<size_t>(declared) + 1, '\0');
    int produced = stbi_zlib_decode_noheader_buffer(&buffer[0], static_cast<int>(buffer.size()),
                                                    reinterpret_cast<const char *>(p + start),
                                                    static_cast<int>(packed.size() - 8 - start));
    if (produced < 0 || static_cast<std::uint32_t>(produced) != declared ||
        crc32Of(reinterpret_cast<const unsigned char *>(buffer.data()), declared) !=
            le32(p + packed.size() - 8)) {
        log.writeLog("%s: Error! \"%s\" is not whole gzip data", who, path.c_str());
        return false;
    }
    buffer.resize(declared);
    unpacked.swap(buffer);
    return true;
}

bool gzip(const std::string &data, std::string &packed) {
    if (data.size() > static_cast<size_t>(INT_MAX / 2)) return false;
    int zlib_size = 0;
    std::unique_ptr<unsigned char, void (*)(void *)> p_zlib(
        stbi_zlib_compress(reinterpret_cast<unsigned char *>(const_cast<char *>(data.data())),
                           static_cast<int>(data.size()), &zlib_size, 8),
        std::free);
    // A zlib stream: two bytes of header and four of check value around the deflate data.
    if (!p_zlib || zlib_size < 6) return false;
    packed.assign("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    packed.append(reinterpret_cast<const char *>(p_zlib.get()) + 2, static_cast<size_t>(zlib_size - 6));
    putLe32(packed, crc32Of(reinterpret_cast<const unsigned char *>(data.data()), data.size()));
    putLe32(packed, static_cast<std::uint32_t>(data.size()));
    return true;
}

}  // namespace zk
