#include "Console.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MIN, INT_MAX
#include <string>
#include <vector>

namespace {

const zk::Rgb WHITE = {255, 255, 255};
const zk::Rgb RED = {255, 0, 0};
const zk::Rgb BLUE = {0, 0, 255};
const zk::Rgb KEY = {255, 0, 255};

// The console's rows as text, without the final newline of each.
std::vector<std::string> rows(const zk::Console &console) {
    std::vector<std::string> out;
    for (int y = 0; y < console.getHeight(); y++) out.push_back(console.rowText(y));
    return out;
}

}  // namespace

TEST(Console, PrintWritesUtf8CellByCellAndCountsWhatFits) {
    zk::Console console(6, 2);
    console.fill(0, 0, 6, 2, U' ', WHITE, BLUE);
    EXPECT_EQ(4, console.print(1, 0, "h\xc3\xa9\xe2\x94\x80!", RED));  // h, é, ─, !
    EXPECT_EQ((std::vector<std::string>{" h\xc3\xa9\xe2\x94\x80! ", "      "}), rows(console));
    EXPECT_EQ(RED, console.at(2, 0).fg);
    EXPECT_EQ(BLUE, console.at(2, 0).bg);  // print keeps the background
    // Clipped on the right and the left; a newline goes back to the starting column.
    EXPECT_EQ(2, console.print(4, 0, "xyz", WHITE));
    EXPECT_EQ(1, console.print(-2, 1, "abc", WHITE));
    EXPECT_EQ(4, console.print(0, 0, "ab\ncd", WHITE));
    EXPECT_EQ((std::vector<std::string>{"ab\xc3\xa9\xe2\x94\x80xy", "cd    "}), rows(console));
    EXPECT_EQ(0, console.print(0, 5, "off", WHITE));
}

TEST(Console, PrintRectWrapsWordsAndCountsLines) {
    struct Case {
        std::string text;
        int width, height;
        int lines;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"the quick brown fox", 10, 3, 2, {"the quick ", "brown fox ", "          "}},
        {"a verylongword b", 4, 5, 5, {"a   ", "very", "long", "word", "b   "}},
        {"one\n\ntwo", 10, 3, 3, {"one       ", "          ", "two       "}},
        {"spaces   between  words", 9, 3, 3, {"spaces   ", "between  ", "words    "}},
        // Lines past the rectangle are counted but not drawn.
        {"a b c d", 1, 2, 4, {"a", "b"}},
        {"", 5, 2, 0, {"     ", "     "}},
    };
    for (const Case &c : cases) {
        zk::Console console(c.width, c.height);
        EXPECT_EQ(c.lines, console.printRect(0, 0, c.width, c.height, c.text, RED)) << c.text;
        EXPECT_EQ(c.shown, rows(console)) << c.text;
    }
    zk::Console console(8, 3);
    EXPECT_EQ(2, console.printRect(2, 1, 4, 5, "\xc3\xa9t\xc3\xa9 ok", WHITE));  // été ok
    EXPECT_EQ((std::vector<std::string>{"        ", "  \xc3\xa9t\xc3\xa9   ", "  ok    "}), rows(console));
    EXPECT_EQ(0, console.printRect(0, 0, 0, 3, "x", WHITE));
}

TEST(Console, DrawFrameJoinsBoxLinesAndCentresTheTitle) {
    zk::Console console(10, 4);
    console.print(3, 1, "in", WHITE);
    console.drawFrame(0, 0, 10, 4, "Log", RED);
    EXPECT_EQ((std::vector<std::string>{"\u250c\u2500 Log \u2500\u2500\u2510", "\u2502  in    \u2502",
                                        "\u2502        \u2502", "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518"}),
              rows(console));
    EXPECT_EQ(RED, console.at(0, 0).fg);
    EXPECT_EQ(RED, console.at(4, 0).fg);  // the title is in the frame's colour
    // A title longer than the edge is cut; a frame partly off the console is clipped.
    zk::Console small(6, 3);
    small.drawFrame(0, 0, 6, 3, "Inventory", WHITE);
    EXPECT_EQ("\u250c Inv\u2510", small.rowText(0));
    zk::Console clipped(4, 3);
    clipped.drawFrame(-2, 1, 5, 4, "", WHITE);
    EXPECT_EQ((std::vector<std::string>{"    ", "\u2500\u2500\u2510 ", "  \u2502 "}), rows(clipped));
    zk::Console thin(3, 3);
    thin.drawFrame(0, 0, 1, 3, "x", WHITE);
    EXPECT_EQ(zk::Console(3, 3), thin);
}

TEST(Console, FillAndBlitClipAtEveryEdge) {
    zk::Console source(3, 2);
    source.fill(0, 0, 3, 2, U'#', RED, BLUE);
    source.put(1, 0, U'@', WHITE, BLUE);
    struct Case {
        int x, y;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {1, 1, {"....", ".#@#", ".###"}}, {-1, 0, {"@#..", "##..", "...."}}, {2, -1, {"..##", "....", "...."}},
        {3, 2, {"....", "....", "...#"}}, {4, 0, {"....", "....", "...."}},  {0, -2, {"....", "....", "...."}},
    };
    for (const Case &c : cases) {
        zk::Console target(4, 3);
        target.fill(0, 0, 4, 3, U'.', WHITE, {0, 0, 0});
        target.blit(source, c.x, c.y);
        EXPECT_EQ(c.shown, rows(target)) << c.x << "," << c.y;
    }
    zk::Console target(4, 3);
    target.fill(-5, -5, 7, 6, U'x', WHITE, RED);
    target.fill(3, 2, 1000000000, 1000000000, U'y', WHITE, RED);
    EXPECT_EQ((std::vector<std::string>{"xx  ", "    ", "   y"}), rows(target));
    EXPECT_EQ(RED, target.at(3, 2).bg);
}

TEST(Console, BlitLeavesOutKeyColouredCellsAndCopiesOntoItself) {
    zk::Console picture(3, 1);
    picture.put(0, 0, U'a', WHITE, KEY);
    picture.put(1, 0, U'b', WHITE, RED);
    picture.put(2, 0, U'c', WHITE, KEY);
    zk::Console target(3, 1);
    target.fill(0, 0, 3, 1, U'.', WHITE, BLUE);
    target.blit(picture, 0, 0);
    EXPECT_EQ("abc", target.rowText(0));  // no key colour yet: every cell copied
    picture.setKeyColor(KEY);
    target.fill(0, 0, 3, 1, U'.', WHITE, BLUE);
    target.blit(picture, 0, 0);
    EXPECT_EQ(".b.", target.rowText(0));
    EXPECT_EQ(BLUE, target.at(0, 0).bg);

    zk::Console self(4, 1);
    self.print(0, 0, "abcd", WHITE);
    self.blit(self, 1, 0);
    EXPECT_EQ("aabc", self.rowText(0));
}

TEST(Console, SizesOutOfRangeGiveAnEmptyConsole) {
    EXPECT_EQ(0, zk::Console(-3, 5).getWidth());
    zk::Console huge(1 << 20, 1 << 20);
    EXPECT_EQ(0, huge.getWidth());
    EXPECT_EQ(0, huge.getHeight());
    EXPECT_EQ(0, huge.print(0, 0, "x", WHITE));
    EXPECT_EQ(-1, huge.resize(100000, 100000));
    EXPECT_EQ(0, huge.resize(2, 2));
    EXPECT_EQ("  \n  \n", huge.text());
}

TEST(Console, WideCharactersTakeTwoCellsAndCombiningMarksNone) {
    zk::Console console(8, 2);
    // A, a wide character over two cells, B; a combining mark takes no cell of its own.
    EXPECT_EQ(4, console.print(0, 0, "A\u6F22B", WHITE));
    EXPECT_EQ(U'\u6F22', console.at(1, 0).ch);
    EXPECT_EQ(U' ', console.at(2, 0).ch);
    EXPECT_EQ(U'B', console.at(3, 0).ch);
    EXPECT_EQ("A\u6F22B    ", console.rowText(0));
    EXPECT_EQ(2, console.print(0, 1, "e\u0301x", WHITE));
    EXPECT_EQ("ex      ", console.rowText(1));
    // Wrapping counts cells: three wide characters need six.
    zk::Console narrow(4, 3);
    EXPECT_EQ(2, narrow.printRect(0, 0, 4, 3, "\u6F22\u5B57\u6F22", WHITE));
    EXPECT_EQ("\u6F22\u5B57", narrow.rowText(0));
    EXPECT_EQ("\u6F22  ", narrow.rowText(1));
}

// Writing over either half of a wide character takes the whole character away first, as a terminal
// does; a title counts a wide character as the two cells it takes.
TEST(Console, WritingOverHalfAWideCharacterClearsItAndTitlesCountTwoCells) {
    const std::string kan = "\xe6\xbc\xa2", ji = "\xe5\xad\x97", a = "\xe3\x81\x82", i = "\xe3\x81\x84";
    zk::Console console(6, 1);
    console.print(0, 0, kan + ji + a, WHITE);
    console.print(1, 0, "x", RED);
    console.print(2, 0, "y", RED);
    console.put(5, 0, U'z', RED, BLUE);
    EXPECT_EQ(" xy" + std::string(" ") + " z", rows(console)[0]);

    zk::Console framed(14, 3);
    framed.drawFrame(0, 0, 14, 3, kan + ji + a + i, WHITE);
    EXPECT_EQ("\xe2\x94\x8c\xe2\x94\x80 " + kan + ji + a + i + " \xe2\x94\x80\xe2\x94\x90", rows(framed)[0]);
    // Cut to fit: a wide character that would take the last cell and one more is left out.
    zk::Console narrow(9, 3);
    narrow.drawFrame(0, 0, 9, 3, kan + ji + a + i, WHITE);
    EXPECT_EQ("\xe2\x94\x8c " + kan + ji + a + "\xe2\x94\x90", rows(narrow)[0]);
}

// Positions and sizes at the ends of the int range clip like any other (the sanitizers' build checks
// for overflow), and cost what the console's size costs.
TEST(Console, ExtremeNumbersClipAndCostTheConsolesSize) {
    zk::Console console(20, 5);
    EXPECT_EQ(0, console.print(INT_MAX, 0, "text", WHITE));
    EXPECT_EQ(0, console.print(INT_MIN, 0, "text", WHITE));
    EXPECT_EQ(0, console.print(0, INT_MAX, "a\nb", WHITE));
    EXPECT_EQ(1, console.printRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX, "words", WHITE));
    EXPECT_EQ(1, console.printRect(0, INT_MIN, INT_MAX, INT_MAX, "words", WHITE));
    console.drawFrame(10, 1, INT_MAX, 2, "title", WHITE);
    // The top edge runs off the console; the title sits in its middle, far to the right.
    std::string edge = std::string(10, ' ') + "\xe2\x94\x8c";
    for (int i = 0; i < 9; i++) edge += "\xe2\x94\x80";
    EXPECT_EQ(edge, rows(console)[1]);
    console.drawFrame(INT_MIN, INT_MIN, INT_MAX, INT_MAX, "", WHITE);
    console.drawFrame(0, 0, INT_MAX, INT_MAX, "", WHITE);
    EXPECT_EQ("\xe2\x94\x8c", rows(console)[0].substr(0, 3));
    console.fill(INT_MIN, INT_MIN, INT_MAX, INT_MAX, U'#', WHITE, BLUE);
}

// One word of a megabyte wraps into lines of the rectangle's width, each character measured once.
TEST(Console, ALongWordWrapsIntoWholeLines) {
    zk::Console console(80, 3);
    const std::string word(1000000, 'w');
    EXPECT_EQ(12500, console.printRect(0, 0, 80, 3, word, WHITE));
    EXPECT_EQ(std::string(80, 'w'), rows(console)[2]);
    // A long word starts a line of its own, its last piece sharing no line with what came before.
    EXPECT_EQ(4, console.printRect(0, 0, 10, 3, "ab " + std::string(25, 'x'), WHITE));
    EXPECT_EQ("ab", rows(console)[0].substr(0, 2));
    EXPECT_EQ("xxxxxxxxxx", rows(console)[2].substr(0, 10));
}
