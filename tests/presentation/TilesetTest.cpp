#include "Tileset.h"

#include "LogManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdint>  // uint32_t
#include <string>
#include <sys/resource.h>  // getrusage
#include <vector>
#include <zlib.h>

TEST(Tileset, CodePointsFindTheirCodePage437Tile) {
    struct Case {
        char32_t code;
        int tile;
    };
    const Case cases[] = {
        {U'A', 65},
        {U'~', 126},
        {U'\u263A', 1},
        {U'\u2302', 127},
        {U'\u00C7', 128},
        {U'\u00E9', 130},
        {U'\u2591', 176},
        {U'\u2502', 179},
        {U'\u250C', 218},
        {U'\u2500', 196},
        {U'\u2588', 219},
        {U'\u00A0', 255},
        {U'\u03B1', 224},
        // Code points the code page lacks share the replacement tile.
        {U'\u4E2D', '?'},
        {U'\uFFFD', '?'},
        {U'\U0001F600', '?'},
        {0x110000, '?'},
    };
    for (const Case &c : cases) EXPECT_EQ(c.tile, zk::Tileset::tileOf(c.code)) << std::hex << c.code;
}

TEST(Tileset, ImagesThatAreNoGridOfTilesAreRefused) {
    ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
    struct Case {
        unsigned width, height;
    };
    const Case cases[] = {{8, 8}, {136, 128}, {128, 120}, {15, 16}};
    for (const Case &c : cases) {
        sf::Image image;
        image.create(c.width, c.height, sf::Color::White);
        std::string name = "tiles-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        ASSERT_TRUE(image.saveToFile(name));
        zk::Tileset tileset;
        EXPECT_EQ(-1, tileset.loadFromFile(name)) << name;
        EXPECT_FALSE(tileset.isLoaded());
    }
    zktest::writeFile("not-an-image.png", "just text");
    zk::Tileset tileset;
    EXPECT_EQ(-1, tileset.loadFromFile("not-an-image.png"));
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(
        zktest::contains(log,
                         "Tileset::loadFromFile(): Error! 'tiles-136x128.png' is 136 x 128 pixels: a "
                         "tileset is 16 x 16 tiles, so both sides must be non-zero multiples of 16."));
    EXPECT_TRUE(
        zktest::contains(log, "Tileset::loadFromFile(): Error! cannot read image 'not-an-image.png'."));
}

namespace {

void appendBigEndian(std::string &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void appendChunk(std::string &out, const char *type, const std::string &data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = type + data;
    out += body;
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                                     static_cast<uInt>(body.size()))));
}

// A greyscale PNG of width x height black pixels, compressed row by row: a few hundred kilobytes
// however many pixels it declares. With rows false, only the header; with data_width and
// data_height, its data holds that many pixels instead; with keep_bytes, the data is cut there.
std::string blackPng(uint32_t width, uint32_t height, bool rows = true, uint32_t data_width = 0,
                     uint32_t data_height = 0, size_t keep_bytes = 0) {
    if (data_width == 0) data_width = width;
    if (data_height == 0) data_height = height;
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    if (rows) {
        std::string compressed;
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        std::vector<unsigned char> row(data_width + 1, 0), out(1 << 16);
        for (uint32_t y = 0; y <= data_height; y++) {
            bool last = y == data_height;
            stream.next_in = row.data();
            stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
            do {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                compressed.append(reinterpret_cast<char *>(out.data()), out.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        if (keep_bytes > 0) compressed.resize(keep_bytes);
        appendChunk(png, "IDAT", compressed);
    }
    appendChunk(png, "IEND", "");
    return png;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// The size is read from the header: an image that cannot be a tileset is refused before a byte of
// it is decoded, however much memory decoding it would take.
TEST(Tileset, OversizedImageIsRefusedFromItsHeader) {
    ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
    const std::string bomb = blackPng(16384, 32752);
    ASSERT_LT(bomb.size(), 1024u * 1024u);
    zktest::writeFile("bomb.png", bomb);
    const long before = peakKilobytes();
    sf::Image tiles;
    EXPECT_EQ(-1, zk::Tileset::readTileImage("bomb.png", tiles));
    EXPECT_LT((peakKilobytes() - before) / 1024, 100);

    struct Case {
        uint32_t width, height;
        bool refused_for_size;
    };
    // Just past the limit on either side, the largest header a PNG can hold, and the limit itself
    // (refused only because these headers come without their image data).
    const Case cases[] = {{4112, 4096, true},
                          {4096, 4112, true},
                          {16384, 16384, true},
                          {0x7ffffff0u, 0x7ffffff0u, true},
                          {4096, 4096, false}};
    for (const Case &c : cases) {
        std::string name = "header-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        zktest::writeFile(name, blackPng(c.width, c.height, false));
        EXPECT_EQ(-1, zk::Tileset::readTileImage(name, tiles)) << name;
    }
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(log,
                                 "Tileset::loadFromFile(): Error! 'bomb.png' is 16384 x 32752 pixels: a "
                                 "tileset is at most 4096 x 4096 pixels."));
    for (const Case &c : cases) {
        std::string name = "header-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        std::string size_line = "Tileset::loadFromFile(): Error! '" + name + "' is " +
                                std::to_string(c.width) + " x " + std::to_string(c.height) +
                                " pixels: a tileset is at most 4096 x 4096 pixels.";
        EXPECT_EQ(c.refused_for_size, zktest::contains(log, size_line)) << name;
        if (!c.refused_for_size)
            EXPECT_TRUE(zktest::contains(
                log, "Tileset::loadFromFile(): Error! '" + name + "': image data is cut short."));
    }
}

// What the image data inflates to is measured before the decoder runs: data for more pixels than
// the header declares, or data cut short (which the decoder would go on inflating as zeros), is
// refused.
TEST(Tileset, ImageDataIsMeasuredBeforeDecoding) {
    ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
    zktest::writeFile("more-data.png", blackPng(16, 16, true, 4096, 4096));
    zktest::writeFile("cut-data.png", blackPng(256, 256, true, 0, 0, 40));
    zktest::writeFile("just-right.png", blackPng(256, 256));
    sf::Image tiles;
    const long before = peakKilobytes();
    EXPECT_EQ(-1, zk::Tileset::readTileImage("more-data.png", tiles));
    EXPECT_EQ(-1, zk::Tileset::readTileImage("cut-data.png", tiles));
    EXPECT_LT((peakKilobytes() - before) / 1024, 100);
    ASSERT_EQ(0, zk::Tileset::readTileImage("just-right.png", tiles));
    EXPECT_EQ(256u, tiles.getSize().x);
    EXPECT_EQ(256u + zk::TILESET_WHITE_ROWS, tiles.getSize().y);
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(
        zktest::contains(log,
                         "Tileset::loadFromFile(): Error! 'more-data.png': image data inflates to more "
                         "than its 16 x 16 pixels."));
    EXPECT_TRUE(
        zktest::contains(log, "Tileset::loadFromFile(): Error! 'cut-data.png': image data is cut short."));
}
