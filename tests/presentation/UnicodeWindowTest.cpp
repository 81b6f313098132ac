#include "WindowFixture.h"

#include "Animation.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <cmath>  // std::lround
#include <string>

#include <SFML/Graphics.hpp>

namespace {

// Cells at whole positions go through the cell shader, those half a cell over through vertices.
const float PATH_OFFSETS[] = {0.0f, 0.5f};

struct CellBox {
    int left, top, right, bottom;
};

// The pixels of the cell drawn at view position (x, row) in the 1024 x 768 window of 80 x 24 cells.
CellBox cellBox(float x, int row) {
    return {static_cast<int>(std::lround(x * 12.8f)), row * 32,
            static_cast<int>(std::lround((x + 1) * 12.8f)), (row + 1) * 32};
}

bool lit(sf::Color c) { return c.r > 100 && c.g > 100 && c.b > 100; }

// Draws a 6 x 3 box of single lines with its top-left corner at (x, 5) and checks that its top
// line and its left line are unbroken from the middle of one corner cell to the middle of the next.
void expectBoxLinesJoin(float x) {
    WindowFixture::newFrame();
    zk::DisplayManager &display = WindowFixture::display();
    const char *rows[] = {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90",
                          "\xE2\x94\x82    \xE2\x94\x82",
                          "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98"};
    for (int r = 0; r < 3; r++) display.drawString(zk::Vector(x, 5.0f + r), rows[r], zk::LEFT_JUSTIFIED);
    sf::Image image = WindowFixture::screenshot();
    CellBox first = cellBox(x, 5), last = cellBox(x + 5, 5), bottom = cellBox(x, 7);
    int middle_x_first = (first.left + first.right) / 2, middle_x_last = (last.left + last.right) / 2;
    int middle_y_top = (first.top + first.bottom) / 2, middle_y_bottom = (bottom.top + bottom.bottom) / 2;

    // The row of the top line: the one with the most lit pixels along the box.
    int line_y = first.top, best = -1;
    for (int y = first.top; y < first.bottom; y++) {
        int count = WindowFixture::countPixels(image, first.left, y, last.right, y + 1, lit);
        if (count > best) best = count, line_y = y;
    }
    int span = middle_x_last - middle_x_first;
    EXPECT_EQ(span, WindowFixture::countPixels(image, middle_x_first, line_y, middle_x_last, line_y + 1, lit))
        << "top line at y " << line_y << " broken, x offset " << x;

    int line_x = first.left;
    best = -1;
    for (int px = first.left; px < first.right; px++) {
        int count = WindowFixture::countPixels(image, px, first.top, px + 1, bottom.bottom, lit);
        if (count > best) best = count, line_x = px;
    }
    EXPECT_EQ(middle_y_bottom - middle_y_top,
              WindowFixture::countPixels(image, line_x, middle_y_top, line_x + 1, middle_y_bottom, lit))
        << "left line at x " << line_x << " broken, x offset " << x;
    // The inside of the box stays empty.
    CellBox inside_first = cellBox(x + 1, 6), inside_last = cellBox(x + 4, 6);
    EXPECT_EQ(0, WindowFixture::countPixels(image, inside_first.left, inside_first.top, inside_last.right,
                                            inside_last.bottom, lit));
}

// A cell with a blue background beside one without, and one whose background a later plain
// character covers.
void expectOwnBackgrounds(float x) {
    WindowFixture::newFrame();
    zk::DisplayManager &display = WindowFixture::display();
    display.drawCh(zk::Vector(x, 10), 'A', zk::WHITE, zk::BLUE);
    display.drawCh(zk::Vector(x + 1, 10), 'A', zk::WHITE);
    display.drawCh(zk::Vector(x + 3, 10), U'\u2592', zk::Rgb{255, 255, 0}, zk::Rgb{0, 0, 255});
    display.drawCh(zk::Vector(x + 3, 10), 'B', zk::WHITE);
    sf::Image image = WindowFixture::screenshot();
    auto blue = WindowFixture::is(sf::Color::Blue);
    auto bluish = [](sf::Color c) { return c.b > 60 && c.b > c.r + 40; };

    CellBox own = cellBox(x, 10), plain = cellBox(x + 1, 10), covered = cellBox(x + 3, 10);
    int area = (own.right - own.left) * (own.bottom - own.top);
    // The whole cell box is blue but for the glyph: its corners included, nothing beyond them.
    EXPECT_GT(WindowFixture::countPixels(image, own.left, own.top, own.right, own.bottom, blue), area / 2)
        << x;
    for (int px : {own.left, own.right - 1}) {
        for (int py : {own.top, own.bottom - 1})
            EXPECT_EQ(sf::Color::Blue, image.getPixel(px, py)) << px << "," << py;
    }
    EXPECT_GT(WindowFixture::countPixels(image, own.left, own.top, own.right, own.bottom, lit), 20) << x;
    EXPECT_EQ(0, WindowFixture::countPixels(image, own.left - 1, own.top, own.left, own.bottom, bluish));
    EXPECT_EQ(0, WindowFixture::countPixels(image, plain.left, plain.top, plain.right, plain.bottom, bluish))
        << x;
    EXPECT_GT(WindowFixture::countPixels(image, plain.left, plain.top, plain.right, plain.bottom, lit), 20)
        << x;
    EXPECT_EQ(0, WindowFixture::countPixels(image, covered.left, covered.top, covered.right, covered.bottom,
                                            bluish))
        << x;
}

using UnicodeDrawing = WindowFixture;

// The bundled bitmap tileset instead of the TrueType font.
class TilesetDrawing : public WindowFixture {
  protected:
    void SetUp() override {
        zktest::useConfig("font_file:" + zktest::sourcePath("tilesets/dejavu-12x24.png") + ",\n");
        zk::Config::getInstance().loadConfig();
        ASSERT_EQ(0, zk::LogManager::getInstance().startUp());
        ASSERT_EQ(0, display().startUp());
        ASSERT_TRUE(display().usesTileset());
        zktest::keepGraphicsDriverLoaded();
    }
};

}  // namespace

TEST_F(UnicodeDrawing, BoxDrawingLinesJoinFromCellToCell) {
    for (float offset : PATH_OFFSETS) expectBoxLinesJoin(10 + offset);
}

TEST_F(UnicodeDrawing, CellsPaintTheirOwnBackground) {
    for (float offset : PATH_OFFSETS) expectOwnBackgrounds(20 + offset);
}

TEST_F(UnicodeDrawing, TransparentCodePointOfAUtf8SpriteShowsWhatIsUnder) {
    zktest::writeFile("door.txt",
                      "<HEADER>\nframes 1\nwidth 3\nheight 1\ncolor red\ntransparency \xC2\xB7\n</HEADER>\n"
                      "<BODY>\n\xC2\xB7\xE2\x96\x88\xC2\xB7\nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n");
    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    ASSERT_EQ(0, rm.startUp());
    ASSERT_EQ(0, rm.loadSprite("door.txt", "door"));
    zk::Animation animation;
    animation.setSprite(rm.getSprite("door"));
    newFrame();
    display().drawCh(zk::Vector(9, 5), 'Z', zk::GREEN);
    display().drawCh(zk::Vector(11, 5), 'Z', zk::GREEN);
    EXPECT_EQ(0, animation.draw(zk::Vector(10, 5)));
    sf::Image image = screenshot();
    rm.shutDown();

    auto green = [](sf::Color c) { return c.g > 100 && c.r < 60; };
    CellBox left = cellBox(9, 5), middle = cellBox(10, 5), right = cellBox(11, 5);
    EXPECT_GT(countPixels(image, left.left, left.top, left.right, left.bottom, green), 20);
    EXPECT_GT(countPixels(image, right.left, right.top, right.right, right.bottom, green), 20);
    // The full block covers its whole cell in red.
    int area = (middle.right - middle.left) * (middle.bottom - middle.top);
    EXPECT_EQ(area, countPixels(image, middle.left, middle.top, middle.right, middle.bottom, reddish));
}

TEST_F(TilesetDrawing, SameSceneWithTheBundledTileset) {
    for (float offset : PATH_OFFSETS) {
        expectBoxLinesJoin(10 + offset);
        expectOwnBackgrounds(20 + offset);
    }
    // A code point the code page lacks draws the replacement tile, '?'.
    newFrame();
    display().drawCh(zk::Vector(30, 3), U'\u4E2D', zk::WHITE);
    sf::Image unknown = screenshot();
    newFrame();
    display().drawCh(zk::Vector(30, 3), '?', zk::WHITE);
    EXPECT_EQ(0, differingPixels(unknown, screenshot()));
}

TEST_F(TilesetDrawing, WronglyShapedTilesetFailsStartUp) {
    display().shutDown();
    sf::Image image;
    image.create(100, 64, sf::Color::White);
    ASSERT_TRUE(image.saveToFile("odd.png"));
    zktest::useConfig("font_file:odd.png,\n");
    zk::Config::getInstance().loadConfig();
    EXPECT_EQ(-1, display().startUp());
    EXPECT_FALSE(display().isStarted());
    zk::LogManager::getInstance().shutDown();
    std::vector<std::string> log = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(log,
                                 "Tileset::loadFromFile(): Error! 'odd.png' is 100 x 64 pixels: a tileset is "
                                 "16 x 16 tiles, so both sides must be non-zero multiples of 16."));
    EXPECT_TRUE(zktest::contains(log, "DisplayManager::startUp(): Unable to load font from file 'odd.png'."));
}
