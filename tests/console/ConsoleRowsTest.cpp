/*
 * Checks the path from code points to rows of text: UTF-8 encoding and decoding, the grid of cells
 * with its bounds, copies and resizing, and the width table. The last test brings these together,
 * since a shown row must still fill exactly the grid's columns when characters take two cells or
 * none.
 */
#include "Console.h"

#include "DisplayWidth.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, EncodesAndDecodesEveryLength) {
    // These take 1, 2, 3, 3, 4 and 1 bytes. The final NUL is an ordinary one-byte character here,
    // not an end of text.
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
    // Each rejected byte gives its own U+FFFD, so a three-byte surrogate gives three, while the
    // valid 'a' before a cut sequence survives.
    const Case cases[] = {
        {"\xff", U"\uFFFD"},
        {"a\xe2\x94", U"a\uFFFD\uFFFD"},                    // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case &c : cases) {
        // Starts true so that the check below proves the decoder cleared it.
        bool valid = true;
        EXPECT_EQ(c.decoded, zk::decodeUtf8(c.text, &valid));
        EXPECT_FALSE(valid);
    }
    // A lone surrogate has no UTF-8 form, so the encoder writes the replacement character instead.
    EXPECT_EQ(zk::utf8Of(zk::REPLACEMENT_CHARACTER), zk::utf8Of(0xD800));
}

TEST(Console, TextHasOneCharacterPerCell) {
    zk::Console grid(3, 2);
    EXPECT_TRUE(grid.set(0, 0, zk::Cell{U'\u250c', {255, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(grid.set(2, 1, zk::Cell{U'x', {1, 2, 3}, {4, 5, 6}}));
    // Columns run from 0 to 2 here, so x = 3 is the first one outside.
    EXPECT_FALSE(grid.set(3, 0, zk::Cell{}));
    EXPECT_FALSE(grid.set(0, -1, zk::Cell{}));
    EXPECT_EQ("\xe2\x94\x8c  \n  x\n", grid.text());
    EXPECT_EQ("", grid.rowText(2));
    EXPECT_EQ((zk::Rgb{4, 5, 6}), grid.at(2, 1).bg);

    zk::Console copy = grid;
    EXPECT_EQ(copy, grid);
    // Changing the original must not reach the copy, which holds its own cells.
    grid.clear(zk::Rgb{0, 0, 9});
    EXPECT_NE(copy, grid);
    EXPECT_EQ("   \n   \n", grid.text());
    EXPECT_EQ((zk::Rgb{0, 0, 9}), grid.at(1, 1).bg);

    // One negative size empties both dimensions: the height of 7 is not kept.
    grid.resize(-4, 7);
    EXPECT_EQ(0, grid.getWidth());
    EXPECT_EQ(0, grid.getHeight());
    EXPECT_EQ("", grid.text());
}

TEST(DisplayWidth, ComesFromTheEnginesUnicodeTable) {
    struct Case {
        char32_t code;
        int width;
    };
    const Case cases[] = {
        {U'A', 1},      {U'\u00e9', 1}, {U'\u2500', 1},     {U'\u6F22', 2},  // CJK ideograph
        {U'\uAC00', 2}, {U'\uFF21', 2}, {U'\U0001F600', 2}, {U'\U00020000', 2},
        {U'\u0301', 0}, {U'\u20DD', 0}, {U'\u202E', 0},     {U'\u200D', 0},  // combining, format
        {U'\uFE0F', 0}, {U'\u1160', 0}, {U'\x1b', 0},       {U'\x9b', 0},
        {U'\u0378', 1}, {0x110000, 1},
    };
    // The unassigned U+0378 and 0x110000, just past Unicode's last code point, both count as one
    // cell.
    for (const Case &c : cases) EXPECT_EQ(c.width, zk::displayWidth(c.code)) << std::hex << c.code;
}

TEST(Console, ShownRowGivesWideCharactersTwoCellsAndBlanksWhatCannotShowAlone) {
    zk::Console grid(6, 1);
    const zk::Rgb red{255, 0, 0}, blue{0, 0, 255};
    grid.set(0, 0, zk::Cell{U'\u6F22', red, blue});
    grid.set(2, 0, zk::Cell{U'\u0301', red, red});
    grid.set(3, 0, zk::Cell{U'\u202E', red, red});
    grid.set(5, 0, zk::Cell{U'\U0001F600', red, red});  // last column: no room
    std::vector<zk::Cell> row = grid.shownRow(0);
    ASSERT_EQ(6u, row.size());
    EXPECT_EQ(U'\u6F22', row[0].ch);
    EXPECT_EQ(zk::WIDE_CHARACTER_TAIL, row[1].ch);
    // The tail takes its background from the wide character, as cell 1 was never set.
    EXPECT_EQ(blue, row[1].bg);
    EXPECT_EQ(U' ', row[2].ch);
    EXPECT_EQ(U' ', row[5].ch);
    // The tail adds no character to the text: one ideograph over cells 0 and 1, then four blanks
    // for cells 2 to 5.
    EXPECT_EQ("\xe6\xbc\xa2    \n", grid.text());
}
