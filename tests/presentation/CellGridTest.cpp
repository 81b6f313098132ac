/*
 * Checks the conversion between code points and UTF-8, then the grid of coloured cells whose text
 * is written in that encoding. The conversion tests go both ways and cover malformed input. The
 * grid test follows one grid through setting, copying, clearing and resizing.
 */
#include "CellGrid.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, EncodesAndDecodesEveryLength) {
    // Covers encodings of one to four bytes; U+0000 is an ordinary one-byte character and must not
    // end the text.
    const char32_t codes[] = {U'A', U'\u00e9', U'\u2500', U'\u2591', U'\U0001F600', U'\0'};
    for (char32_t code : codes) {
        std::string text = zk::utf8Of(code);
        size_t pos = 0;
        bool valid = true;
        EXPECT_EQ(code, zk::nextUtf8(text, pos, &valid));
        EXPECT_TRUE(valid);
        EXPECT_EQ(text.size(), pos);
    }
    EXPECT_EQ("\xe2\x94\x80", zk::utf8Of(U'\u2500'));
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string text;
        std::u32string decoded;
    };
    // Each rejected byte yields its own replacement character, so a three-byte surrogate gives
    // three.
    const Case cases[] = {
        {"\xff", U"\uFFFD"},
        {"a\xe2\x94", U"a\uFFFD\uFFFD"},   // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},     // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case &c : cases) {
        bool valid = true;
        EXPECT_EQ(c.decoded, zk::decodeUtf8(c.text, &valid));
        EXPECT_FALSE(valid);
    }
    // A lone surrogate has no valid encoding, so the replacement character is written for it.
    EXPECT_EQ(zk::utf8Of(zk::REPLACEMENT_CHARACTER), zk::utf8Of(0xD800));
}

TEST(CellGrid, TextHasOneCharacterPerCell) {
    zk::CellGrid grid(3, 2);
    EXPECT_TRUE(grid.set(0, 0, zk::Cell{U'\u250c', {255, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(grid.set(2, 1, zk::Cell{U'x', {1, 2, 3}, {4, 5, 6}}));
    // Columns run from 0 to 2, so 3 is outside and set() refuses it.
    EXPECT_FALSE(grid.set(3, 0, zk::Cell{}));
    EXPECT_FALSE(grid.set(0, -1, zk::Cell{}));
    EXPECT_EQ("\xe2\x94\x8c  \n  x\n", grid.text());
    EXPECT_EQ("", grid.rowText(2));
    EXPECT_EQ((zk::Rgb{4, 5, 6}), grid.at(2, 1).bg);

    zk::CellGrid copy = grid;
    EXPECT_EQ(copy, grid);
    grid.clear(zk::Rgb{0, 0, 9});
    EXPECT_NE(copy, grid);
    EXPECT_EQ("   \n   \n", grid.text());
    EXPECT_EQ((zk::Rgb{0, 0, 9}), grid.at(1, 1).bg);

    // A negative width leaves the grid empty in both directions: the height becomes 0 despite the
    // 7.
    grid.resize(-4, 7);
    EXPECT_EQ(0, grid.getWidth());
    EXPECT_EQ(0, grid.getHeight());
    EXPECT_EQ("", grid.text());
}
