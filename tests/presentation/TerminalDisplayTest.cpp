#include "TerminalDisplay.h"

#include "CellGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>  // setenv, unsetenv
#include <fcntl.h>  // open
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
    // The escape and the C1 control go out as blanks; after the two-byte character the next cell
    // is placed explicitly.
    EXPECT_EQ("\x1b[1;1H  \xc3\xa9\x1b[1;4Hz", display.getLastOutput());
}

TEST_F(TerminalDisplayTest, FailedWriteRedrawsEverythingNextTime) {
    zk::TerminalDisplay broken(-1, zk::TerminalDisplay::COLORS_256, 80, 24);
    EXPECT_EQ(-1, broken.present(grid));
    EXPECT_EQ(-1, broken.present(grid));
    EXPECT_EQ(0, broken.getLastOutput().find("\x1b[0m\x1b[2J"));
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
