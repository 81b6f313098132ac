#include "Tileset.h"

#include "FileStream.h"
#include "LogManager.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>  // std::max
#include <cassert>
#include <cstdint>    // uint32_t
#include <cstring>    // std::memcmp
#include <exception>  // std::exception
#include <unordered_map>
#include <vector>
#include <zlib.h>  // inflate

namespace zk {

namespace {

const int GRID = 16;

uint32_t bigEndian(const unsigned char *bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

const int UNKNOWN_TILE = '?';

// Code page 437: the code point each tile shows. Tiles 32-126 are ASCII.
const char32_t CP437_LOW[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
const char32_t CP437_HIGH[129] = {
    0x2302,  // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

std::unordered_map<char32_t, int> makeTileTable() {
    std::unordered_map<char32_t, int> table;
    for (int i = 0; i < 32; i++) table[CP437_LOW[i]] = i;
    for (int i = 32; i < 127; i++) table[static_cast<char32_t>(i)] = i;
    for (int i = 127; i < 256; i++) table[CP437_HIGH[i - 127]] = i;
    return table;
}

}  // namespace

Tileset::Tileset() : tile_width(0), tile_height(0) {}

int Tileset::tileOf(char32_t code) {
    // ASCII needs no table; the rest is looked up in one built on first use.
    if (code >= 32 && code < 127) return static_cast<int>(code);
    static const std::unordered_map<char32_t, int> table = makeTileTable();
    auto found = table.find(code);
    return found == table.end() ? UNKNOWN_TILE : found->second;
}

int Tileset::readPngSize(const ReadableFile &file, unsigned &width, unsigned &height) {
    // The signature, then the IHDR chunk: its length (13), its type, then width and height as
    // big-endian 32-bit numbers.
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    if (file.readAt(0, head, sizeof head) != static_cast<long long>(sizeof head)) return -1;
    if (std::memcmp(head, SIGNATURE, sizeof SIGNATURE) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return -1;
    width = bigEndian(head + 16);
    height = bigEndian(head + 20);
    return 0;
}

namespace {

// Why the PNG's chunks cannot be decoded within the memory its header declares, or "". The decoder
// grows its buffers to whatever a chunk's length claims, and inflates the image data for as long as
// it yields bytes: both are measured here first, without keeping more than a buffer's worth.
std::string pngDataProblem(const ReadableFile &file, unsigned width, unsigned height) {
    unsigned char header[13];
    if (file.readAt(16, header, sizeof header) != static_cast<long long>(sizeof header)) return "cut short";
    const int depth = header[8];
    const int color_type = header[9];
    const int channels = color_type == 2 ? 3 : color_type == 4 ? 2 : color_type == 6 ? 4 : 1;
    // Each row is a filter byte and its pixels; interlacing adds at most a row's worth per pass.
    const unsigned long long row_bytes =
        (static_cast<unsigned long long>(width) * channels * depth + 7) / 8 + 1;
    const unsigned long long most = row_bytes * height + 7 * row_bytes * 8 + 1024;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "cannot be inflated";
    std::vector<unsigned char> in(1 << 16), out(1 << 16);
    unsigned long long inflated = 0;
    std::string problem;
    bool ended = false;
    long long offset = 8;
    while (problem.empty() && !ended) {
        unsigned char chunk[8];
        if (file.readAt(offset, chunk, sizeof chunk) != static_cast<long long>(sizeof chunk)) break;
        const uint32_t length = bigEndian(chunk);
        const std::string type(reinterpret_cast<char *>(chunk) + 4, 4);
        offset += sizeof chunk;
        if (length > static_cast<unsigned long long>(file.getSize() - offset)) {
            problem = "chunk '" + type + "' claims " + std::to_string(length) + " bytes but the file holds " +
                      std::to_string(file.getSize() - offset) + " after it";
            break;
        }
        if (type == "IEND") break;
        for (uint32_t done = 0; type == "IDAT" && done < length && problem.empty() && !ended;) {
            const long long want = std::min<long long>(static_cast<long long>(in.size()), length - done);
            if (file.readAt(offset + done, in.data(), want) != want) break;
            done += static_cast<uint32_t>(want);
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(want);
            while (stream.avail_in > 0 && problem.empty()) {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                int result = inflate(&stream, Z_NO_FLUSH);
                inflated += out.size() - stream.avail_out;
                if (inflated > most) {
                    problem = "image data inflates to more than its " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels";
                } else if (result == Z_STREAM_END) {
                    ended = true;
                    break;
                } else if (result != Z_OK && result != Z_BUF_ERROR) {
                    // The decoder is more lenient than zlib: what zlib cannot vouch for is not decoded.
                    problem = "image data is not valid";
                } else if (result == Z_BUF_ERROR && stream.avail_out > 0) {
                    break;
                }
            }
        }
        offset += static_cast<long long>(length) + 4;  // the data and its checksum
    }
    inflateEnd(&stream);
    // The decoder reads zeros past the end of its data and goes on inflating them, without end.
    if (problem.empty() && !ended) problem = "image data is cut short";
    return problem;
}

}  // namespace

int Tileset::loadFromFile(const std::string &path) {
    tile_width = tile_height = 0;
    p_texture.reset();
    sf::Image tiles;
    if (readTileImage(path, tiles) != 0) return -1;
    p_texture = std::make_unique<sf::Texture>();
    if (!p_texture->loadFromImage(tiles)) {
        LogManager::getInstance().writeLog("Tileset::loadFromFile(): Error! no texture for '%s'.",
                                           path.c_str());
        p_texture.reset();
        return -1;
    }
    // Tiles are pixel art: stretched to a cell, they stay sharp.
    p_texture->setSmooth(false);
    tile_width = static_cast<int>(tiles.getSize().x) / GRID;
    tile_height = static_cast<int>(tiles.getSize().y - TILESET_WHITE_ROWS) / GRID;
    return 0;
}

int Tileset::readTileImage(const std::string &path, sf::Image &tiles) {
    LogManager &log = LogManager::getInstance();
    FileStream stream;
    if (stream.open(path, TILESET_FILE_LIMIT) != 0) {
        log.writeLog("Tileset::loadFromFile(): Error! '%s' is %s.", path.c_str(),
                     stream.getFile().getProblem().c_str());
        return -1;
    }
    // The size comes from the header, before anything is decoded: a small file can declare an
    // image of gigabytes, and the decoder would allocate all of it first.
    unsigned width = 0, height = 0;
    if (readPngSize(stream.getFile(), width, height) != 0) {
        log.writeLog("Tileset::loadFromFile(): Error! cannot read image '%s'.", path.c_str());
        return -1;
    }
    if (width < GRID || height < GRID || width % GRID != 0 || height % GRID != 0) {
        log.writeLog(
            "Tileset::loadFromFile(): Error! '%s' is %u x %u pixels: a tileset is 16 x 16 tiles, so both "
            "sides must be non-zero multiples of 16.",
            path.c_str(), width, height);
        return -1;
    }
    if (width > MAX_TILESET_WIDTH || height > MAX_TILESET_HEIGHT) {
        log.writeLog(
            "Tileset::loadFromFile(): Error! '%s' is %u x %u pixels: a tileset is at most %d x %d pixels.",
            path.c_str(), width, height, MAX_TILESET_WIDTH, MAX_TILESET_HEIGHT);
        return -1;
    }
    std::string problem = pngDataProblem(stream.getFile(), width, height);
    if (!problem.empty()) {
        log.writeLog("Tileset::loadFromFile(): Error! '%s': %s.", path.c_str(), problem.c_str());
        return -1;
    }
    sf::Image image;
    bool decoded = false;
    try {
        decoded = image.loadFromStream(stream);
    } catch (const std::exception &e) {
        log.writeLog("Tileset::loadFromFile(): Error! '%s': %s.", path.c_str(), e.what());
        return -1;
    }
    if (!decoded) {
        log.writeLog("Tileset::loadFromFile(): Error! cannot read image '%s'.", path.c_str());
        return -1;
    }
    // What is drawn is what was decoded, which the header checks must have seen.
    if (image.getSize().x != width || image.getSize().y != height) {
        log.writeLog("Tileset::loadFromFile(): Error! cannot read image '%s'.", path.c_str());
        return -1;
    }
    // Images with transparency carry the glyph in alpha; opaque ones in their brightness.
    bool has_alpha = false;
    for (unsigned y = 0; y < height && !has_alpha; y++) {
        for (unsigned x = 0; x < width && !has_alpha; x++) has_alpha = image.getPixel(x, y).a != 255;
    }
    tiles.create(width, height + TILESET_WHITE_ROWS, sf::Color::White);
    for (unsigned y = 0; y < height; y++) {
        for (unsigned x = 0; x < width; x++) {
            sf::Color pixel = image.getPixel(x, y);
            int light = std::max(pixel.r, std::max(pixel.g, pixel.b));
            int coverage = has_alpha ? pixel.a * light / 255 : light;
            tiles.setPixel(x, y + TILESET_WHITE_ROWS,
                           sf::Color(255, 255, 255, static_cast<sf::Uint8>(coverage)));
        }
    }
    return 0;
}
bool Tileset::isLoaded() const { return tile_width > 0; }

int Tileset::getTileWidth() const { return tile_width; }

int Tileset::getTileHeight() const { return tile_height; }

GlyphLayout::Quad Tileset::quadOf(char32_t code) const { return quadOfTile(tileOf(code)); }

GlyphLayout::Quad Tileset::quadOfTile(int tile) const {
    float left = static_cast<float>((tile % GRID) * tile_width);
    float top = static_cast<float>((tile / GRID) * tile_height + TILESET_WHITE_ROWS);
    GlyphLayout::Quad quad;
    quad.position = {0, 0, static_cast<float>(tile_width), static_cast<float>(tile_height)};
    quad.texture = {left, top, left + tile_width, top + tile_height};
    return quad;
}

const sf::Texture &Tileset::getTexture() const {
    assert(p_texture && "tileset texture asked for before a successful load");
    return *p_texture;
}

}  // namespace zk
