#include "TerminalDisplay.h"

#include "Console.h"
#include "TerminalModel.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::count, std::max, std::min
#include <cstdlib>    // setenv, unsetenv
#include <fcntl.h>    // open
#include <string>
#include <vector>
#include <unistd.h>  // close

namespace {

// Frames go to /dev/null; what was written is read back from getLastOutput.
class TerminalDisplayTest : public ::testing::Test {
  public:
    void SetUp() override {
        fd = open("/dev/null", O_WRONLY);
        ASSERT_GE(fd, 0);
        grid.resize(80, 24);
        grid.clear(zk::Rgb{0, 0, 0});
    }
    void TearDown() override { close(fd); }

    void put(int x, int y, char32_t ch, zk::Rgb fg = {255, 255, 255}, zk::Rgb bg = {0, 0, 0}) {
        zk::Cell cell;
        cell.ch = ch;
        cell.fg = fg;
        cell.bg = bg;
        // Straight into the cell: the display must cope with whatever a grid holds, also a wide
        // character with something in the cell it covers, which the console's own writes never leave.
        if (grid.contains(x, y)) grid.at(x, y) = cell;
    }

    int fd = -1;
    zk::Console grid;
};

TEST_F(TerminalDisplayTest, SameFrameTwiceWritesNothingAndOneChangedCellAFewBytes) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_256, 100, 30);
    for (int x = 0; x < 80; x++) put(x, 5, U'#', {255, 255, 0});
    long first = display.present(grid);
    // The first frame clears the screen in the background of most blanks and writes the rest.
    EXPECT_GT(first, 80);
    EXPECT_LT(first, 200);
    EXPECT_EQ(0, display.getLastOutput().find("\x1b[0;37;40m\x1b[2J"));

    EXPECT_EQ(0, display.present(grid));
    EXPECT_EQ("", display.getLastOutput());

    put(40, 12, U'@', {255, 0, 0});
    long one = display.present(grid);
    EXPECT_GT(one, 0);
    EXPECT_LT(one, 24);
    // Cursor to row 13, column 41 of the game (1-based), which the 100 x 30 terminal shows centred at
    // row 16, column 51; red (the background stays black), the character.
    EXPECT_EQ("\x1b[16;51H\x1b[31m@", display.getLastOutput());

    // Neighbouring cells go out in one run: one cursor move, no repeated colours.
    put(41, 12, U'@', {255, 0, 0});
    put(42, 12, U'@', {255, 0, 0});
    display.present(grid);
    EXPECT_EQ("\x1b[16;52H@@", display.getLastOutput());
}

TEST_F(TerminalDisplayTest, ColoursByMode) {
    struct Case {
        zk::TerminalDisplay::ColorMode mode;
        zk::Rgb fg;
        zk::Rgb bg;
        std::string sgr;
    };
    const Case cases[] = {
        // The engine's eight colours are the terminal's own, in either mode.
        {zk::TerminalDisplay::COLORS_256, {0, 255, 255}, {0, 0, 255}, "36;44"},
        {zk::TerminalDisplay::COLORS_24BIT, {255, 0, 255}, {255, 255, 255}, "35;47"},
        {zk::TerminalDisplay::COLORS_24BIT, {10, 20, 30}, {0, 0, 0}, "38;2;10;20;30"},
        {zk::TerminalDisplay::COLORS_256, {255, 128, 0}, {128, 128, 128}, "38;5;208;48;5;244"},
    };
    for (const Case &c : cases) {
        zk::TerminalDisplay display(fd, c.mode, 80, 24);
        display.present(grid);
        put(0, 0, U'x', c.fg, c.bg);
        display.present(grid);
        EXPECT_EQ("\x1b[1H\x1b[" + c.sgr + "mx", display.getLastOutput()) << c.sgr;
        put(0, 0, U' ');
    }
}

TEST(TerminalDisplay, NearestOf256) {
    struct Case {
        zk::Rgb rgb;
        int index;
    };
    const Case cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{95, 135, 175}, 16 + 36 + 12 + 3},
        {{128, 128, 128}, 244}, {{10, 10, 10}, 232},    {{240, 240, 240}, 255},
        {{255, 128, 0}, 208},   {{100, 0, 0}, 52},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.index, zk::TerminalDisplay::nearest256(c.rgb))
            << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
    }
}

TEST(TerminalDisplay, ColourModeFromColorterm) {
    const char *saved = std::getenv("COLORTERM");
    std::string saved_value = saved ? saved : "";
    setenv("COLORTERM", "truecolor", 1);
    EXPECT_EQ(zk::TerminalDisplay::COLORS_24BIT, zk::TerminalDisplay::colorModeFromEnvironment());
    setenv("COLORTERM", "24bit", 1);
    EXPECT_EQ(zk::TerminalDisplay::COLORS_24BIT, zk::TerminalDisplay::colorModeFromEnvironment());
    setenv("COLORTERM", "yes", 1);
    EXPECT_EQ(zk::TerminalDisplay::COLORS_256, zk::TerminalDisplay::colorModeFromEnvironment());
    unsetenv("COLORTERM");
    EXPECT_EQ(zk::TerminalDisplay::COLORS_256, zk::TerminalDisplay::colorModeFromEnvironment());
    if (saved) setenv("COLORTERM", saved_value.c_str(), 1);
}

TEST_F(TerminalDisplayTest, SmallTerminalShowsWhatFitsWithANoticeAndResizeRedraws) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_256, 40, 10);
    put(39, 8, U'A');
    put(40, 0, U'B');  // beyond the terminal's width
    put(10, 9, U'C');  // on the row the notice takes
    display.present(grid);
    const std::string &out = display.getLastOutput();
    EXPECT_NE(std::string::npos, out.find('A')) << out;
    EXPECT_EQ(std::string::npos, out.find('B'));
    EXPECT_EQ(std::string::npos, out.find('C'));
    // No cell is written beyond column 40 or below row 9.
    EXPECT_EQ(std::string::npos, out.find(";41H"));
    EXPECT_EQ(std::string::npos, out.find("\x1b[10;1H "));
    size_t notice = out.find("\x1b[10;1H\x1b[0;7mTerminal 40x10 < game 80x24: enlarge it \x1b[0m");
    EXPECT_NE(std::string::npos, notice) << out;

    // The same frame again writes nothing, the notice included.
    EXPECT_EQ(0, display.present(grid));

    display.setTerminalSize(100, 30);
    display.present(grid);
    EXPECT_NE(std::string::npos, display.getLastOutput().find("\x1b[2J"));
    EXPECT_NE(std::string::npos, display.getLastOutput().find('B'));
    EXPECT_EQ(std::string::npos, display.getLastOutput().find("enlarge"));
}

TEST_F(TerminalDisplayTest, ControlCharactersNeverReachTheTerminalAndWideOnesMoveTheCursor) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_256, 80, 24);
    display.present(grid);
    put(0, 0, U'\x1b');
    put(1, 0, U'\x9b');
    put(2, 0, U'\u00e9');
    put(3, 0, U'z');
    display.present(grid);
    // The escape and the C1 control show as blanks, which are there already; after a character
    // beyond ASCII the cursor is placed again.
    EXPECT_EQ("\x1b[1;3H\xc3\xa9\r\x1b[3Cz", display.getLastOutput());
}

// A wide character covers the next cell, whatever the grid holds there; when only it changes, the
// cells after it stay as they are, and when it goes the cell it covered comes back. Combining marks
// and bidirectional controls never go out on their own.
TEST_F(TerminalDisplayTest, WideCharactersCoverTheNextCellAndZeroWidthOnesNeverGoOut) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_256, 80, 24);
    put(0, 0, U'A');
    put(1, 0, U'\u6F22');
    put(2, 0, U'x');  // covered
    put(3, 0, U'B');
    put(79, 1, U'\U0001F600');  // no room for its second half
    put(0, 2, U'\u0301');
    put(1, 2, U'\u202E');
    display.present(grid);
    const std::string &first = display.getLastOutput();
    // After the wide character the cursor is placed again, here by a return and a move right.
    EXPECT_NE(std::string::npos, first.find("A\xe6\xbc\xa2\r\x1b[3CB")) << first;
    EXPECT_EQ(std::string::npos, first.find('x'));
    EXPECT_EQ(std::string::npos, first.find("\xf0\x9f\x98\x80"));
    EXPECT_EQ(std::string::npos, first.find("\xcc\x81"));
    EXPECT_EQ(std::string::npos, first.find("\xe2\x80\xae"));

    put(1, 0, U'\u5B57');
    display.present(grid);
    EXPECT_EQ("\x1b[1;2H\xe5\xad\x97", display.getLastOutput());

    put(1, 0, U'n');
    display.present(grid);
    EXPECT_EQ("\x1b[1;2Hnx", display.getLastOutput());
}

TEST_F(TerminalDisplayTest, FailedWriteRedrawsEverythingNextTime) {
    zk::TerminalDisplay broken(-1, zk::TerminalDisplay::COLORS_256, 80, 24);
    EXPECT_EQ(-1, broken.present(grid));
    EXPECT_EQ(-1, broken.present(grid));
    EXPECT_NE(std::string::npos, broken.getLastOutput().find("\x1b[2J"));
}


// Frames of changing scenes are presented and the bytes fed to a model terminal, whose screen must
// then show each frame exactly: every character and background, and the foreground of every
// character that is not a blank.
class TerminalScreens : public TerminalDisplayTest {
  public:
    // A map of walls, floors and coloured marks, the same for the same (x, y) wherever it is drawn.
    static zk::Cell mapCell(int x, int y) {
        unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        zk::Cell cell;
        cell.ch = h % 5 == 0 ? U'#' : (h % 7 == 0 ? U'\u2591' : U'.');
        cell.fg = h % 3 == 0 ? zk::Rgb{0, 255, 0} : zk::Rgb{120, 130, 140};
        cell.bg = h % 11 == 0 ? zk::Rgb{0, 0, 80} : zk::Rgb{0, 0, 0};
        return cell;
    }

    // Draws the map seen from (ox, oy) into rows first_row to last_row, and a fixed status row.
    void drawMap(int ox, int oy, int first_row, int last_row) {
        grid.clear(zk::Rgb{0, 0, 0});
        for (int y = first_row; y <= last_row; y++) {
            for (int x = 0; x < grid.getWidth(); x++) grid.set(x, y, mapCell(x + ox, y + oy));
        }
        for (int x = 0; x < 20; x++) put(x, 0, U"Health 3  Mana 10   "[x], {255, 255, 0}, {0, 0, 128});
    }
};

TEST_F(TerminalScreens, EveryFrameOfMovingScenesShowsExactly) {
    struct Scene {
        const char *name;
        int term_cols, term_rows;
        void (*frame)(TerminalScreens &t, int i);
    };
    const std::vector<Scene> scenes = {
        {"scroll up, status row above", 80, 24, [](TerminalScreens &t, int i) { t.drawMap(0, i, 1, 23); }},
        {"scroll down, rows fixed above and below", 80, 24,
         [](TerminalScreens &t, int i) {
             t.drawMap(0, -i, 1, 21);
             for (int x = 0; x < 80; x++) t.put(x, 23, U'=', {255, 0, 0});
         }},
        {"scroll by two and three", 80, 24, [](TerminalScreens &t, int i) { t.drawMap(0, i * (2 + i % 2), 1, 23); }},
        {"shift left", 80, 24, [](TerminalScreens &t, int i) { t.drawMap(i, 0, 1, 23); }},
        {"shift right", 80, 24, [](TerminalScreens &t, int i) { t.drawMap(-i, 0, 1, 23); }},
        {"diagonal", 80, 24, [](TerminalScreens &t, int i) { t.drawMap(i, i, 1, 23); }},
        {"sprite over a still map", 80, 24,
         [](TerminalScreens &t, int i) {
             t.drawMap(0, 0, 1, 23);
             for (int y = 0; y < 3; y++)
                 for (int x = 0; x < 5; x++) t.put(10 + i + x, 10 + y, U'@', {255, 0, 255});
         }},
        {"a terminal larger than the game", 100, 30, [](TerminalScreens &t, int i) { t.drawMap(i / 2, i, 1, 23); }},
        {"a terminal smaller than the game", 60, 15, [](TerminalScreens &t, int i) { t.drawMap(i, i, 1, 23); }},
        {"wide characters moving over a map", 80, 24,
         [](TerminalScreens &t, int i) {
             t.drawMap(0, i % 3, 1, 23);
             t.put((i * 7) % 79, 5, U'\u6F22', {255, 255, 0});
             t.put(78 - i, 6, U'\U0001F600');
             t.put(i, 7, U'e');
             t.put(i + 1, 7, U'\u0301');
         }},
        {"random cells", 80, 24,
         [](TerminalScreens &t, int i) {
             for (int n = 0; n < 40; n++) {
                 unsigned h = static_cast<unsigned>(i * 40 + n) * 2654435761u;
                 t.put(static_cast<int>(h % 80), static_cast<int>((h / 80) % 24), U"ab#.\u2500 "[h % 6],
                       zk::Rgb{static_cast<unsigned char>(h), 200, 0}, (h & 64) ? zk::Rgb{0, 0, 0} : zk::Rgb{9, 9, 9});
             }
         }},
    };
    for (const Scene &scene : scenes) {
        zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_24BIT, scene.term_cols, scene.term_rows);
        zktest::TerminalModel model(scene.term_cols, scene.term_rows);
        grid.clear(zk::Rgb{0, 0, 0});
        int cols = std::min(80, scene.term_cols);
        int rows = std::min(24, scene.term_cols < 80 || scene.term_rows < 24 ? scene.term_rows - 1 : scene.term_rows);
        for (int i = 0; i < 30; i++) {
            scene.frame(*this, i);
            ASSERT_GE(display.present(grid), 0);
            model.feed(display.getLastOutput());
            ASSERT_EQ("", model.differences(grid, cols, rows, display.getLeft(), display.getTop()))
                << scene.name << ", frame " << i;
        }
        EXPECT_EQ("", model.getUnknown()) << scene.name;
        // A disturbed terminal is written whole again.
        display.invalidate();
        scene.frame(*this, 30);
        display.present(grid);
        zktest::TerminalModel fresh(scene.term_cols, scene.term_rows);
        fresh.feed(display.getLastOutput());
        EXPECT_EQ("", fresh.differences(grid, cols, rows, display.getLeft(), display.getTop()))
            << scene.name << ", redrawn";
    }
}

TEST_F(TerminalScreens, ScrollingAndShiftingWriteOnlyWhatCameIn) {
    // What writing the changes of the map's bottom row alone costs, the rest of the screen already right:
    // a scroll writes a whole row where that wrote only what differed, so twice that is the bound.
    long one_row;
    {
        zk::TerminalDisplay alone(fd, zk::TerminalDisplay::COLORS_24BIT, 80, 24);
        drawMap(0, 0, 1, 23);
        alone.present(grid);
        for (int x = 0; x < 80; x++) grid.set(x, 23, mapCell(x, 24));
        one_row = alone.present(grid);
    }
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_24BIT, 80, 24);
    drawMap(0, 0, 1, 23);
    display.present(grid);
    // One row up: a region below the status row scrolls and only the row that came in is written.
    drawMap(0, 1, 1, 23);
    long up = display.present(grid);
    EXPECT_NE(std::string::npos, display.getLastOutput().find("\x1b[2;24r\x1b[1S\x1b[r")) << display.getLastOutput();
    EXPECT_LT(up, 2 * one_row);
    // One row down.
    drawMap(0, 0, 1, 23);
    long down = display.present(grid);
    EXPECT_NE(std::string::npos, display.getLastOutput().find("\x1b[1T"));
    EXPECT_LT(down, 2 * one_row);
    // One column left: each row loses its first character and gains one at the end, a few bytes a row.
    drawMap(1, 0, 1, 23);
    long left = display.present(grid);
    EXPECT_NE(std::string::npos, display.getLastOutput().find("\x1b[1P"));
    EXPECT_LT(left, 23 * 40);
}

}  // namespace

namespace {

// A terminal that does not read: a pipe whose writing end never blocks. Frames wait (at most the one
// going out and the newest), and once the reader takes everything the screen ends with the newest
// frame drawn whole.
TEST(TerminalDisplaySlowReader, NeverBlocksAndKeepsOnlyTheNewestFrame) {
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_NONBLOCK));
    zk::Console grid(80, 24);
    zk::TerminalDisplay display(ends[1], zk::TerminalDisplay::COLORS_24BIT, 80, 24);
    long largest_frame = 0;
    for (int frame = 0; frame < 200; frame++) {
        // Every cell changes colour every frame: far more than the pipe holds.
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 80; x++) {
                zk::Cell cell;
                cell.ch = static_cast<char32_t>(U'a' + frame % 26);
                cell.fg = zk::Rgb{static_cast<unsigned char>(frame), static_cast<unsigned char>(x),
                                  static_cast<unsigned char>(y)};
                grid.set(x, y, cell);
            }
        }
        long size = display.present(grid);
        ASSERT_GE(size, 0) << frame;
        largest_frame = std::max(largest_frame, size);
        EXPECT_LE(display.getUnsent(), 2 * largest_frame) << frame;
    }
    EXPECT_GT(display.getUnsent(), 0);

    // The reader wakes up: what waited goes out at the next frames, the last of them the newest whole.
    std::string got;
    char buffer[65536];
    for (int round = 0; round < 100 && (display.getUnsent() > 0 || round < 2); round++) {
        ssize_t count;
        while ((count = read(ends[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<size_t>(count));
        display.present(grid);
    }
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(count));
    EXPECT_EQ(0, display.getUnsent());
    size_t last_whole = got.rfind("\x1b[2J");
    ASSERT_NE(std::string::npos, last_whole);
    std::string newest = got.substr(last_whole);
    EXPECT_EQ(80 * 24, std::count(newest.begin(), newest.end(), static_cast<char>('a' + 199 % 26)));
    close(ends[0]);
    close(ends[1]);
}

TEST_F(TerminalScreens, ALargerTerminalShowsTheGameCentredAndASmallerOneANoticeThatFits) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_24BIT, 100, 30);
    drawMap(0, 0, 1, 23);
    display.present(grid);
    EXPECT_EQ(10, display.getLeft());
    EXPECT_EQ(3, display.getTop());
    zktest::TerminalModel model(100, 30);
    model.feed(display.getLastOutput());
    EXPECT_EQ(U'H', model.getScreen().at(10, 3).ch);
    EXPECT_EQ(U' ', model.getScreen().at(9, 3).ch);

    // Resized smaller: what fits from the top-left corner, and a notice of the terminal's width.
    struct Case {
        int cols, rows;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {60, 20, "Terminal 60x20 < game 80x24: enlarge it"},
        {30, 10, "30x10 < 80x24: enlarge"},
        {16, 8, "enlarge to 80x24"},
        {6, 5, "80x24!"},
        {3, 5, "!"},
    };
    for (const Case &c : cases) {
        display.setTerminalSize(c.cols, c.rows);
        display.present(grid);
        EXPECT_EQ(0, display.getLeft());
        EXPECT_EQ(0, display.getTop());
        zktest::TerminalModel small(c.cols, c.rows);
        small.feed(display.getLastOutput());
        std::string notice = c.notice;
        notice.resize(static_cast<size_t>(c.cols), ' ');
        EXPECT_EQ(notice, small.getScreen().rowText(c.rows - 1)) << c.cols;
        EXPECT_EQ(U'H', small.getScreen().at(0, 0).ch);
    }
}

}  // namespace

// A negative size (from a confused terminal or caller) shows nothing rather than throwing from
// the notice sized to it.
TEST_F(TerminalDisplayTest, NegativeSizesShowNothingAndNeverThrow) {
    struct Case {
        int cols, rows;
    };
    const Case cases[] = {{-1, 24}, {80, -1}, {-5, -5}, {-2147483647 - 1, -2147483647 - 1}};
    put(0, 0, U'@');
    for (const Case &c : cases) {
        zk::TerminalDisplay terminal(fd, zk::TerminalDisplay::COLORS_256, 80, 24);
        terminal.setTerminalSize(c.cols, c.rows);
        long written = 0;
        EXPECT_NO_THROW(written = terminal.present(grid)) << c.cols << " x " << c.rows;
        EXPECT_GE(written, 0);
        EXPECT_EQ(std::string::npos, terminal.getLastOutput().find('@')) << c.cols << " x " << c.rows;
        zk::TerminalDisplay made_negative(fd, zk::TerminalDisplay::COLORS_256, c.cols, c.rows);
        EXPECT_NO_THROW(made_negative.present(grid));
    }
}
