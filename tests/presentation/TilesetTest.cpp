#include "Tileset.h"

#include "LogManager.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>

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
