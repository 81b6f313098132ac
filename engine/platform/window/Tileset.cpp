#include "Tileset.h"

#include "CodePage437.h"
#include "FileStream.h"
#include "LogManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/InputStream.hpp>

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

}  // namespace

Tileset::Tileset() : tile_width(0), tile_height(0) {}

int Tileset::tileOf(char32_t code) {
    int tile = cp437Of(code);
    return tile < 0 ? UNKNOWN_TILE : tile;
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
    FileStream<sf::InputStream> stream;
    // Read once: the checks below and the decoder see the same bytes, even when the file is rewritten
    // meanwhile.
    if (stream.open(path, TILESET_FILE_LIMIT) != 0 || stream.readIntoMemory() != 0) {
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
