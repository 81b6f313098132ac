#include "TerminalDisplay.h"

#include "CellGrid.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::count, std::max
#include <cstdlib>    // setenv, unsetenv
#include <fcntl.h>    // open
#include <string>
#include <unistd.h>  // close

namespace {

// Frames go to /dev/null; what was written is read back from getLastOutput.
class TerminalDisplayTest : public ::testing::Test {
  protected:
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
        grid.set(x, y, cell);
    }

    int fd = -1;
    zk::CellGrid grid;
};

TEST_F(TerminalDisplayTest, SameFrameTwiceWritesNothingAndOneChangedCellAFewBytes) {
    zk::TerminalDisplay display(fd, zk::TerminalDisplay::COLORS_256, 100, 30);
    for (int x = 0; x < 80; x++) put(x, 5, U'#', {255, 255, 0});
    long first = display.present(grid);
    // The first frame clears the screen and writes every cell.
    EXPECT_GT(first, 80 * 24);
    EXPECT_EQ(0, display.getLastOutput().find("\x1b[0m\x1b[2J"));

    EXPECT_EQ(0, display.present(grid));
    EXPECT_EQ("", display.getLastOutput());

    put(40, 12, U'@', {255, 0, 0});
    long one = display.present(grid);
    EXPECT_GT(one, 0);
    EXPECT_LT(one, 24);
    // Cursor to row 13, column 41 (1-based), red (the background stays black), the character.
    EXPECT_EQ("\x1b[13;41H\x1b[31m@", display.getLastOutput());

    // Neighbouring cells go out in one run: one cursor move, no repeated colours.
    put(41, 12, U'@', {255, 0, 0});
    put(42, 12, U'@', {255, 0, 0});
    display.present(grid);
    EXPECT_EQ("\x1b[13;42H@@", display.getLastOutput());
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
        EXPECT_EQ("\x1b[1;1H\x1b[" + c.sgr + "mx", display.getLastOutput()) << c.sgr;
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
    long all = display.present(grid);
    EXPECT_GT(all, 80 * 24);
    EXPECT_EQ(0, display.getLastOutput().find("\x1b[0m\x1b[2J"));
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
    // The escape and the C1 control show as blanks, which are there already; after the two-byte
    // character the next cell is placed explicitly.
    EXPECT_EQ("\x1b[1;3H\xc3\xa9\x1b[1;4Hz", display.getLastOutput());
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
    EXPECT_NE(std::string::npos, first.find("A\xe6\xbc\xa2\x1b[1;4HB"));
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
    EXPECT_EQ(0, broken.getLastOutput().find("\x1b[0m\x1b[2J"));
}

}  // namespace

namespace {

// A terminal that does not read: a pipe whose writing end never blocks. Frames wait (at most the one
// going out and the newest), and once the reader takes everything the screen ends with the newest
// frame drawn whole.
TEST(TerminalDisplaySlowReader, NeverBlocksAndKeepsOnlyTheNewestFrame) {
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_NONBLOCK));
    zk::CellGrid grid(80, 24);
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
    size_t last_whole = got.rfind("\x1b[0m\x1b[2J");
    ASSERT_NE(std::string::npos, last_whole);
    std::string newest = got.substr(last_whole);
    EXPECT_EQ(80 * 24, std::count(newest.begin(), newest.end(), static_cast<char>('a' + 199 % 26)));
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
