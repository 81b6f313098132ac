#include "DisplayManager.h"

#include "BuildOptions.h"
#include "Config.h"
#include "GameManager.h"
#include "LogManager.h"
#include "TestSupport.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>   // std::getenv, setenv, unsetenv
#include <fcntl.h>   // open
#include <unistd.h>  // dup, dup2, close

#if ZK_HAS_WINDOW
#include <SFML/Graphics.hpp>
#endif

namespace {

// The display started headless with the default 1024x768 window of 80x24 cells, and the log.
class HeadlessDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig();
        zk::Config::getInstance().loadConfig();
        ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
        zk::LogManager::getInstance().setFlush(true);
        zk::LogManager::getInstance().setLogLevel(5);
    }
    void TearDown() override {
        display.shutDown();
        zk::LogManager::getInstance().setLogLevel(0);
        zk::LogManager::getInstance().shutDown();
    }
    std::vector<std::string> log() { return zktest::logMessages("zelkor.log"); }

    zk::DisplayManager &display = zk::DisplayManager::getInstance();
};

}  // namespace

TEST_F(HeadlessDisplay, DrawingBeforeStartUpLogsNotStarted) {
    EXPECT_EQ(-1, display.drawCh(zk::Vector(1, 1), 'A', zk::RED));
    EXPECT_EQ(-1, display.drawCh(zk::Vector(1, 1), 'A', 1, 2, 3));
    EXPECT_EQ(-1, display.drawString(zk::Vector(1, 1), "AB", zk::LEFT_JUSTIFIED, zk::RED));
    EXPECT_EQ(-1, display.swapBuffers());
    int not_started = 0;
    for (const std::string &line : log()) not_started += line == "DisplayManager not started!";
    EXPECT_EQ(4, not_started);
}

TEST_F(HeadlessDisplay, StartsWithoutWindowAndRefusesToDraw) {
    ASSERT_EQ(0, display.startUp());
    EXPECT_TRUE(display.isStarted());
    EXPECT_EQ(nullptr, display.getWindow());
    EXPECT_EQ(-1, display.drawCh(zk::Vector(1, 1), 'A', zk::RED));
    EXPECT_EQ(-1, display.drawCh(zk::Vector(1, 1), 'A', 1, 2, 3));
    EXPECT_EQ(-1, display.drawString(zk::Vector(1, 1), "AB", zk::CENTER_JUSTIFIED, zk::RED));
    EXPECT_EQ(-1, display.drawString(zk::Vector(1, 1), "", zk::LEFT_JUSTIFIED, zk::RED));
    EXPECT_EQ(-1, display.swapBuffers());
    EXPECT_FALSE(display.setBackgroundColor(zk::BLUE));
    display.shutDown();
    std::vector<std::string> lines = log();
    EXPECT_TRUE(
        zktest::contains(lines, "DisplayManager::startUp(): not doing graphics since in headless mode."));
    EXPECT_TRUE(zktest::contains(lines, "DisplayManager::startUp(): successfully started."));
    EXPECT_TRUE(zktest::contains(lines, "DisplayManager::shutDown(): successfully stopped."));
    // Headless drawing fails silently.
    EXPECT_FALSE(zktest::contains(lines, "DisplayManager not started!"));
}

TEST_F(HeadlessDisplay, SecondStartUpSaysAlreadyStarted) {
    ASSERT_EQ(0, display.startUp());
    EXPECT_EQ(0, display.startUp());
    EXPECT_TRUE(zktest::contains(log(), "DisplayManager::startUp(): Already started."));
}

TEST_F(HeadlessDisplay, CellGeometryOfTheDefaultGrid) {
    ASSERT_EQ(0, display.startUp());
    EXPECT_EQ(80, display.getHorizontal());
    EXPECT_EQ(24, display.getVertical());
    EXPECT_EQ(1024, display.getHorizontalPixels());
    EXPECT_EQ(768, display.getVerticalPixels());
    EXPECT_FLOAT_EQ(12.8f, zk::charWidth());
    EXPECT_FLOAT_EQ(32.0f, zk::charHeight());

    zk::Vector text = zk::spacesToPixels(zk::Vector(2, 3));
    EXPECT_FLOAT_EQ(25.6f, text.getX());
    EXPECT_FLOAT_EQ(96.0f, text.getY());
    // The background rectangle sits a tenth of a cell left and a fifth of a cell down.
    EXPECT_FLOAT_EQ(24.32f, text.getX() - zk::charWidth() / 10);
    EXPECT_FLOAT_EQ(102.4f, text.getY() + zk::charHeight() / 5);
}

TEST_F(HeadlessDisplay, PixelsToSpacesUndoesSpacesToPixels) {
    ASSERT_EQ(0, display.startUp());
    for (zk::Vector cells :
         {zk::Vector(0, 0), zk::Vector(2, 3), zk::Vector(79.5f, 23.25f), zk::Vector(-4, 7)}) {
        zk::Vector back = zk::pixelsToSpaces(zk::spacesToPixels(cells));
        EXPECT_NEAR(cells.getX(), back.getX(), 1e-4);
        EXPECT_NEAR(cells.getY(), back.getY(), 1e-4);
    }
    zk::LogManager::getInstance().setLogLevel(30);
    zk::spacesToPixels(zk::Vector(1, 2));
    zk::pixelsToSpaces(zk::Vector(64, 96));
    std::vector<std::string> lines = log();
    EXPECT_TRUE(zktest::contains(lines, "spacesToPixels(int): spaces (1.00,2.00) = pixels (12.80,64.00)"));
    EXPECT_TRUE(zktest::contains(lines, "pixelsToSpaces(): pixels (64.00,96.00) = spaces (5.00,3.00)"));
}

// The colours in SFML's own type, for the games that draw into the window themselves.
#if ZK_HAS_WINDOW
TEST(Colors, NamedColoursAndTheirBytes) {
    struct Case {
        zk::Color color;
        sf::Color sfml;
    };
    const Case cases[] = {
        {zk::BLACK, sf::Color::Black},   {zk::RED, sf::Color::Red},     {zk::GREEN, sf::Color::Green},
        {zk::YELLOW, sf::Color::Yellow}, {zk::BLUE, sf::Color::Blue},   {zk::MAGENTA, sf::Color::Magenta},
        {zk::CYAN, sf::Color::Cyan},     {zk::WHITE, sf::Color::White},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.sfml, zk::colorToSFML(c.color)) << c.color;
        unsigned char r = 1, g = 2, b = 3;
        zk::colorToRGB(c.color, r, g, b);
        EXPECT_EQ(c.sfml, sf::Color(r, g, b)) << c.color;
    }
}

TEST_F(HeadlessDisplay, CustomAndUnknownColoursGiveWhiteWithALogLine) {
    EXPECT_EQ(sf::Color::White, zk::colorToSFML(zk::CUSTOM));
    EXPECT_EQ(sf::Color::White, zk::colorToSFML(static_cast<zk::Color>(-1)));
    EXPECT_EQ(sf::Color::White, zk::colorToSFML(static_cast<zk::Color>(9)));
    unsigned char r = 1, g = 2, b = 3;
    zk::colorToRGB(zk::CUSTOM, r, g, b);
    zk::colorToRGB(static_cast<zk::Color>(9), r, g, b);
    EXPECT_EQ(sf::Color(1, 2, 3), sf::Color(r, g, b));
    std::vector<std::string> lines = log();
    EXPECT_TRUE(zktest::contains(lines, "colorToSFML(): Color is CUSTOM."));
    EXPECT_TRUE(zktest::contains(lines, "colorToSFML(): Color -1 not supported."));
    EXPECT_TRUE(zktest::contains(lines, "colorToSFML(): Color 9 not supported."));
    EXPECT_TRUE(zktest::contains(lines, "colorToRGB(): Color 9 not supported."));
}
#endif

// Headless, drawing answers as it always did, but the frame is kept as cells all the same, backgrounds
// included, as a window's and a terminal's are.
TEST_F(HeadlessDisplay, TheScreenHoldsWhatWasDrawnBackgroundsIncluded) {
    ASSERT_EQ(0, display.startUp());
    EXPECT_FALSE(display.hasWindow());
    EXPECT_FALSE(display.isVisible());
    EXPECT_EQ(-1, display.drawString(zk::Vector(1, 1), "AB", zk::CENTER_JUSTIFIED, zk::RED));
    EXPECT_FALSE(display.setBackgroundColor(zk::BLUE));
    EXPECT_EQ(-1, display.swapBuffers());
    EXPECT_EQ(U'A', display.getScreen().at(0, 1).ch);
    EXPECT_EQ(U'B', display.getScreen().at(1, 1).ch);
    EXPECT_EQ((zk::Rgb{255, 0, 0}), display.getScreen().at(1, 1).fg);
    // Cells drawn after the colour changed, and empty ones, take the new background.
    EXPECT_EQ(-1, display.drawCh(zk::Vector(5, 5), 'C', zk::RED));
    display.swapBuffers();
    EXPECT_EQ((zk::Rgb{0, 0, 255}), display.getScreen().at(5, 5).bg);
    EXPECT_EQ((zk::Rgb{0, 0, 255}), display.getScreen().at(6, 6).bg);
}

TEST_F(HeadlessDisplay, ShakeRefusesNegativeAmplitudes) {
    EXPECT_EQ(0, display.shake(2, 3, 4));
    EXPECT_EQ(0, display.shake(1, 1, 1, true));
    EXPECT_EQ(-1, display.shake(-4, 0, 1, true));
    EXPECT_EQ(-1, display.shake(0, 0, -1));
    EXPECT_EQ(-1, display.shake(2147483647, 0, 1, true));
    EXPECT_EQ(0, display.shake(0, 0, 0));
}

// A shake takes two random numbers per frame with or without a window, so that a run replayed
// headless draws the same numbers as the windowed run it was recorded from.
TEST_F(HeadlessDisplay, ShakeDrawsTheSameRandomNumbersHeadless) {
    ASSERT_EQ(0, display.startUp());
    ASSERT_EQ(0, display.shake(3, 3, 2));
    zk::Random &random = zk::GameManager::getInstance().getRandom();
    random.seed(99);
    for (int i = 0; i < 3; i++) EXPECT_EQ(-1, display.swapBuffers());
    int next = random.getInt();
    random.seed(99);
    for (int i = 0; i < 4; i++) random.getInt();
    EXPECT_EQ(random.getInt(), next) << "two frames of shake, two numbers each; none once it is over";
}

// A window that cannot open: only in builds with the window.
#if ZK_HAS_WINDOW
TEST_F(HeadlessDisplay, WindowlessStartUpFailsWithALogLine) {
    struct Case {
        const char *config;
        bool without_display;
        const char *line;
    };
    const Case cases[] = {
        {"window_horizontal_chars:0,\n", false,
         "DisplayManager::startUp(): Error! window of 1024 x 768 pixels and 0 x 24 characters not usable."},
        // No X display: refused instead of the program being aborted.
        {"", true, "DisplayManager::startUp(): Unable to allocate window!"},
        // Sizes no display offers: refused before asking for a window (which would never appear or
        // end the process inside Xlib).
        {"window_horizontal_pixels:100000,\n", false,
         "DisplayManager::startUp(): Error! window of 100000 x 768 pixels larger than 16384 x 16384."},
        {"window_vertical_pixels:65536,\n", false,
         "DisplayManager::startUp(): Error! window of 1024 x 65536 pixels larger than 16384 x 16384."},
        {"window_horizontal_pixels:16385,\nwindow_vertical_pixels:16385,\n", true,
         "DisplayManager::startUp(): Error! window of 16385 x 16385 pixels larger than 16384 x 16384."},
    };
    const char *x_display = std::getenv("DISPLAY");
    std::string saved = x_display ? x_display : "";
    for (const Case &c : cases) {
        zktest::useConfig(std::string("headless:false,\n") + c.config);
        zk::Config::getInstance().loadConfig();
        if (c.without_display) unsetenv("DISPLAY");
        EXPECT_EQ(-1, display.startUp()) << c.line;
        if (x_display) setenv("DISPLAY", saved.c_str(), 1);
        EXPECT_FALSE(display.isStarted());
        EXPECT_EQ(nullptr, display.getWindow());
        EXPECT_TRUE(zktest::contains(log(), c.line)) << c.line;
    }
}
#endif

// Every grid is allocated from the character counts, headless too: past the limit the start
// fails with a line instead of an allocation failure ending the program.
TEST_F(HeadlessDisplay, GridLargerThanTheLimitIsRefused) {
    struct Case {
        int columns, rows;
    };
    const Case refused[] = {
        {2049, 24}, {80, 2049}, {46341, 46341}, {100000, 100000}, {2147483647, 2147483647}};
    for (const Case &c : refused) {
        zktest::useConfig("headless:true,\nwindow_horizontal_chars:" + std::to_string(c.columns) +
                          ",\nwindow_vertical_chars:" + std::to_string(c.rows) + ",\n");
        zk::Config::getInstance().loadConfig();
        EXPECT_EQ(-1, display.startUp()) << c.columns << " x " << c.rows;
        EXPECT_FALSE(display.isStarted());
        std::string line = "DisplayManager::startUp(): Error! grid of " + std::to_string(c.columns) + " x " +
                           std::to_string(c.rows) + " characters larger than 2048 x 2048.";
        EXPECT_TRUE(zktest::contains(log(), line)) << line;
    }
    zktest::useConfig("headless:true,\nwindow_horizontal_chars:2048,\nwindow_vertical_chars:2048,\n");
    zk::Config::getInstance().loadConfig();
    EXPECT_EQ(0, display.startUp());
    EXPECT_EQ(2048, display.getHorizontal());
    EXPECT_EQ(2048, display.getVertical());
}

TEST_F(HeadlessDisplay, KeepsTheLastFrameAsCellsWhenHeadless) {
    EXPECT_EQ(0, display.getScreen().getWidth());
    ASSERT_EQ(0, display.startUp());
    ASSERT_EQ(80, display.getScreen().getWidth());
    ASSERT_EQ(24, display.getScreen().getHeight());

    display.drawString(zk::Vector(1, 0), "Hi", zk::LEFT_JUSTIFIED, zk::RED);
    display.drawCh(zk::Vector(2.4f, 0), 'o', 1, 2, 3);     // nearest cell covers the 'i'
    display.drawCh(zk::Vector(79.6f, 23), 'z', zk::BLUE);  // rounds off the grid: dropped
    display.drawCh(zk::Vector(-1, 5), 'z', zk::BLUE);
    // Nothing shows before the frame is swapped in.
    EXPECT_EQ(std::string(80, ' '), display.getScreen().rowText(0));
    display.swapBuffers();

    const zk::Console &screen = display.getScreen();
    EXPECT_EQ(" Ho" + std::string(77, ' '), screen.rowText(0));
    EXPECT_EQ((zk::Rgb{255, 0, 0}), screen.at(1, 0).fg);
    EXPECT_EQ((zk::Rgb{1, 2, 3}), screen.at(2, 0).fg);
    std::string text = display.getScreenText();
    EXPECT_EQ(static_cast<size_t>(24 * 81), text.size());
    EXPECT_EQ(std::string::npos, text.find('z'));

    // The next frame starts blank.
    display.swapBuffers();
    EXPECT_EQ(std::string(80, ' '), display.getScreen().rowText(0));
}

// Headless is in every build, the others where their options put them; a name the build lacks
// stops start-up with a line naming those it has.
TEST_F(HeadlessDisplay, BackendsAreListedByNameAndAnotherNameIsRefused) {
    std::vector<std::string> expected = {"headless"};
    if (ZK_HAS_WINDOW) expected.push_back("window");
    if (ZK_HAS_TERMINAL) expected.push_back("terminal");
    EXPECT_EQ(expected, zk::DisplayManager::getBackendNames());

    zktest::useConfig("display_backend:teletype,\n");
    zk::Config::getInstance().loadConfig();
    EXPECT_EQ(-1, display.startUp());
    EXPECT_FALSE(display.isStarted());
    std::string held = expected[0];
    for (size_t i = 1; i < expected.size(); i++) held += ", " + expected[i];
    EXPECT_TRUE(zktest::contains(log(),
                                 "DisplayManager::startUp(): Error! display_backend 'teletype' is not in "
                                 "this build, which holds: " +
                                     held + "."));
}

TEST_F(HeadlessDisplay, TerminalBackendRefusesAnOutputThatIsNoTerminal) {
    zktest::useConfig("display_backend:terminal,\n");
    zk::Config::getInstance().loadConfig();
    // Standard output is /dev/null for the start-up, whatever runs the test.
    int saved_stdout = dup(1);
    int null_fd = open("/dev/null", O_WRONLY);
    ASSERT_GE(null_fd, 0);
    dup2(null_fd, 1);
    int result = display.startUp();
    dup2(saved_stdout, 1);
    close(saved_stdout);
    close(null_fd);
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(display.isStarted());
    EXPECT_FALSE(display.isTerminal());
    EXPECT_TRUE(zktest::contains(
        log(),
        "DisplayManager::startUp(): Error! display_backend terminal needs a terminal on standard output."));
}

TEST_F(HeadlessDisplay, CellDrawnWithoutACharacterBlendsIntoTheBackground) {
    EXPECT_EQ(-1, display.drawCell(zk::Vector(1, 1), U'o', zk::Rgb{255, 0, 0}));
    ASSERT_EQ(0, display.startUp());
    display.drawCell(zk::Vector(3.4f, 2), U'o', zk::Rgb{255, 100, 0});
    display.drawCell(zk::Vector(5, 2), U'#', zk::Rgb{255, 100, 0}, 51);
    display.drawCell(zk::Vector(200, 2), U'#', zk::Rgb{255, 100, 0});  // off the grid: dropped
    display.swapBuffers();
    const zk::Console &screen = display.getScreen();
    EXPECT_EQ("   o #", screen.rowText(2).substr(0, 6));
    EXPECT_EQ((zk::Rgb{255, 100, 0}), screen.at(3, 2).fg);
    // A fifth of the colour over the black background.
    EXPECT_EQ((zk::Rgb{51, 20, 0}), screen.at(5, 2).fg);
}

// A wide character takes its cell and the next, so the string goes on after both; combining and format
// characters take none and are left out; the screen text shows what a terminal shows.
TEST_F(HeadlessDisplay, WideCharactersTakeTwoCellsAndZeroWidthOnesNone) {
    ASSERT_EQ(0, display.startUp());
    display.drawString(zk::Vector(0, 0), "A\u6F22BCDEFGH|", zk::LEFT_JUSTIFIED, zk::WHITE);
    display.drawString(zk::Vector(0, 1), "e\u0301\u202Exyz\U0001F600!", zk::LEFT_JUSTIFIED, zk::WHITE);
    // Centred by columns: "\u6F22\u6F22" is four columns wide around x = 10.
    display.drawString(zk::Vector(10, 2), "\u6F22\u6F22", zk::CENTER_JUSTIFIED, zk::WHITE);
    display.swapBuffers();

    const zk::Console &screen = display.getScreen();
    EXPECT_EQ("A\u6F22BCDEFGH|", screen.rowText(0).substr(0, 12));
    EXPECT_EQ(U'B', screen.at(3, 0).ch);
    EXPECT_EQ("exyz\U0001F600! ", screen.rowText(1).substr(0, 10));
    EXPECT_EQ(U'\U0001F600', screen.at(4, 1).ch);
    EXPECT_EQ(U'!', screen.at(6, 1).ch);
    EXPECT_EQ(U'\u6F22', screen.at(8, 2).ch);
    EXPECT_EQ(U'\u6F22', screen.at(10, 2).ch);
    // Every row still spans the grid's 80 columns: a character fewer for each wide one.
    const size_t code_points[] = {79, 79, 78};
    for (int y = 0; y < 3; y++) EXPECT_EQ(code_points[y], zk::decodeUtf8(screen.rowText(y)).size()) << y;
}

TEST_F(HeadlessDisplay, StringsAreUtf8AndCellsKeepTheirOwnBackground) {
    ASSERT_EQ(0, display.startUp());
    const zk::Rgb black{0, 0, 0}, blue{0, 0, 255}, grey{40, 40, 40};
    // Centred by characters, not bytes: five characters around x = 10 start at x = 8.
    display.drawString(zk::Vector(10, 0), "\xE2\x94\x8C\xE2\x94\x80\xC3\xA9\xE2\x94\x80\xE2\x94\x90",
                       zk::CENTER_JUSTIFIED, zk::WHITE, zk::BLUE);
    // Invalid bytes each draw the replacement character.
    display.drawString(zk::Vector(0, 1), "a\xFF\xC3", zk::LEFT_JUSTIFIED, zk::WHITE);
    display.drawCh(zk::Vector(0, 2), U'\u2591', zk::Rgb{1, 2, 3}, grey);
    display.drawCh(zk::Vector(1, 2), 'x', zk::RED, zk::BLUE);
    display.drawCh(zk::Vector(2, 2), 'y', zk::RED, zk::BLUE);
    // Drawn later without a background, a cell is back on the window's colour, as it always was.
    display.drawCh(zk::Vector(2, 2), 'z', zk::RED);
    display.swapBuffers();

    const zk::Console &screen = display.getScreen();
    EXPECT_EQ("        \xE2\x94\x8C\xE2\x94\x80\xC3\xA9\xE2\x94\x80\xE2\x94\x90 ",
              screen.rowText(0).substr(0, 23));
    EXPECT_EQ(U'\u00E9', screen.at(10, 0).ch);
    EXPECT_EQ(blue, screen.at(8, 0).bg);
    EXPECT_EQ(blue, screen.at(12, 0).bg);
    EXPECT_EQ(black, screen.at(13, 0).bg);
    EXPECT_EQ(U'\uFFFD', screen.at(1, 1).ch);
    EXPECT_EQ(U'\uFFFD', screen.at(2, 1).ch);
    EXPECT_EQ(U' ', screen.at(3, 1).ch);
    EXPECT_EQ(grey, screen.at(0, 2).bg);
    EXPECT_EQ((zk::Rgb{1, 2, 3}), screen.at(0, 2).fg);
    EXPECT_EQ(blue, screen.at(1, 2).bg);
    EXPECT_EQ(U'z', screen.at(2, 2).ch);
    EXPECT_EQ(black, screen.at(2, 2).bg);
}

TEST_F(HeadlessDisplay, ConsolesAreDrawnInDrawingOrderWithTheirKeyCellsLeftOut) {
    ASSERT_EQ(0, display.startUp());
    zk::Console panel(4, 2);
    panel.fill(0, 0, 4, 2, U'.', {200, 200, 200}, {0, 0, 80});
    panel.drawFrame(0, 0, 4, 2, "", {255, 255, 0});
    panel.put(2, 1, U'x', {1, 1, 1}, {255, 0, 255});
    panel.setKeyColor({255, 0, 255});
    display.drawCh(zk::Vector(12, 3), 'u', zk::RED);  // under the panel's transparent cell
    display.drawCh(zk::Vector(11, 2), 'v', zk::RED);  // covered by the panel
    ASSERT_EQ(0, display.drawConsole(panel, zk::Vector(10, 2)));
    display.drawCh(zk::Vector(13, 3), 'w', zk::GREEN);  // drawn later: covers the panel
    display.drawConsole(panel, zk::Vector(78, 23));     // clipped at the screen's corner
    display.swapBuffers();
    const zk::Console &screen = display.getScreen();
    EXPECT_EQ("\u250c\u2500\u2500\u2510", screen.rowText(2).substr(10 * 1, 12));
    EXPECT_EQ("\u2514\u2500uw", screen.rowText(3).substr(10, 8));
    EXPECT_EQ((zk::Rgb{0, 0, 80}), screen.at(11, 2).bg);
    EXPECT_EQ((zk::Rgb{0, 0, 0}), screen.at(12, 3).bg);
    EXPECT_EQ(U'\u250c', screen.at(78, 23).ch);
    EXPECT_EQ(U'\u2500', screen.at(79, 23).ch);
}
