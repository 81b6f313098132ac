#include "WindowFixture.h"

#include "GameManager.h"
#include "GlyphLayout.h"
#include "Shape.h"
#include "WorldManager.h"

#include <locale>
#include <random>
#include <vector>

#include <SFML/Graphics.hpp>

namespace {

// The straightforward way to draw a cell: one rectangle over the cell and one text per character,
// straight into the window, placed as the display lays glyphs out. The display manager must give the
// same picture.
class CellByCell {
  public:
    CellByCell(float cell_width, float cell_height, unsigned character_size, sf::Color background) {
        EXPECT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));
        EXPECT_EQ(character_size, layout.fit(font, cell_width, cell_height, character_size));
        rectangle.setFillColor(background);
        text.setFont(font);
        text.setStyle(sf::Text::Bold);
        text.setCharacterSize(character_size);
    }

    void draw(sf::RenderWindow &window, zk::Vector view_pos, char ch, sf::Color colour, int shake_x = 0,
              int shake_y = 0) {
        zk::GlyphLayout::Box cell = layout.cellBox(view_pos.getX(), view_pos.getY());
        rectangle.setSize(sf::Vector2f(cell.right - cell.left, cell.bottom - cell.top));
        rectangle.setPosition(cell.left, cell.top);
        window.draw(rectangle);
        text.setString(sf::String(ch, std::locale()));
        // sf::Text puts the baseline one character size below its position; glyphs are stretched
        // upright where cells are taller than the font's shape.
        float scale = layout.getVerticalScale();
        text.setScale(1.f, scale);
        text.setPosition(cell.left + layout.getPenX() + shake_x,
                         cell.top + layout.getPenY() - text.getCharacterSize() * scale + shake_y);
        text.setFillColor(colour);
        // The glyph is cut to the room every cell has, from the shaken cell's corner: a view showing
        // only those pixels, one for one.
        sf::FloatRect room(cell.left + shake_x, cell.top + shake_y, static_cast<float>(layout.getRoomWidth()),
                           static_cast<float>(layout.getRoomHeight()));
        sf::View clip(room);
        sf::Vector2f size(window.getSize());
        clip.setViewport(
            sf::FloatRect(room.left / size.x, room.top / size.y, room.width / size.x, room.height / size.y));
        sf::View whole = window.getView();
        window.setView(clip);
        window.draw(text);
        window.setView(whole);
    }

    void setBackground(sf::Color colour) { rectangle.setFillColor(colour); }

  private:
    sf::Font font;
    zk::GlyphLayout layout;
    sf::RectangleShape rectangle;
    sf::Text text;
};

// One thing drawn in a scene: a character, a shape (its type in ch) or a new background colour.
struct Step {
    enum Kind { CHARACTER, SHAPE, BACKGROUND } kind;
    zk::Vector pos;
    char ch;
    sf::Color colour;
};

sf::Color randomColour(std::mt19937 &random) {
    return sf::Color(random() % 256, random() % 256, random() % 256);
}

// A dense screen of random characters and colours, then characters at twentieths of cells on top,
// with the awkward characters among them.
std::vector<Step> denseScene() {
    std::mt19937 random(20240611);
    std::vector<Step> steps;
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 80; x++) {
            char ch = static_cast<char>(32 + random() % 95);
            steps.push_back({Step::CHARACTER, zk::Vector(x, y), ch, randomColour(random)});
        }
    }
    const char awkward[] = {'\0', '\r', '\t', '\n', ' ', static_cast<char>(200), static_cast<char>(255), '@'};
    for (int i = 0; i < 200; i++) {
        zk::Vector pos((random() % 1600) / 20.0f, (random() % 480) / 20.0f);
        steps.push_back({Step::CHARACTER, pos, awkward[random() % sizeof(awkward)], randomColour(random)});
    }
    return steps;
}

// Overlapping 3 x 2 sprites at half-cell positions over mostly empty space, with shapes among them
// and the background colour changed half-way through the frame.
std::vector<Step> sparseScene() {
    std::mt19937 random(77);
    std::vector<Step> steps;
    for (int sprite = 0; sprite < 150; sprite++) {
        if (sprite % 40 == 20) {
            zk::Vector pos((random() % 160) / 2.0f, (random() % 48) / 2.0f);
            steps.push_back({Step::SHAPE, pos, static_cast<char>(random() % 3), randomColour(random)});
        }
        if (sprite == 90) steps.push_back({Step::BACKGROUND, zk::Vector(), 0, sf::Color::Black});
        zk::Vector corner((random() % 160) / 2.0f, (random() % 48) / 2.0f);
        sf::Color colour = randomColour(random);
        for (int y = 0; y < 2; y++) {
            for (int x = 0; x < 3; x++) {
                char ch = random() % 4 == 0 ? ' ' : static_cast<char>(33 + random() % 94);
                steps.push_back({Step::CHARACTER, corner + zk::Vector(x, y), ch, colour});
            }
        }
    }
    return steps;
}

void drawShape(const Step &step) {
    zk::Shape shape;
    shape.setType(static_cast<zk::ShapeType>(step.ch));
    shape.setColor(step.colour.r, step.colour.g, step.colour.b);
    shape.setSize(20);
    shape.draw(step.pos);
}

// Draws both scenes, shaken and not, through the display and cell by cell in a window of cells of
// cell_width x cell_height pixels, and expects the same picture.
void expectSamePixelsAsCellByCell(float cell_width, float cell_height) {
    zk::DisplayManager &display = WindowFixture::display();
    for (const std::vector<Step> &scene : {denseScene(), sparseScene()}) {
        for (int shake : {0, 1}) {
            ASSERT_TRUE(display.setBackgroundColor(zk::BLUE));
            // Amplitude 0 always shakes by one pixel right and down.
            if (shake) display.shake(0, 0, 1);
            WindowFixture::newFrame();
            for (const Step &step : scene) {
                if (step.kind == Step::CHARACTER) {
                    ASSERT_EQ(0,
                              display.drawCh(step.pos, step.ch, step.colour.r, step.colour.g, step.colour.b));
                } else if (step.kind == Step::SHAPE) {
                    drawShape(step);
                } else {
                    display.setBackgroundColor(zk::BLACK);
                }
            }
            sf::Image batched = WindowFixture::screenshot();

            ASSERT_TRUE(display.setBackgroundColor(zk::BLUE));
            WindowFixture::newFrame();
            CellByCell reference(cell_width, cell_height, display.getCharacterSize(), sf::Color::Blue);
            for (const Step &step : scene) {
                if (step.kind == Step::CHARACTER) {
                    reference.draw(*display.getWindow(), step.pos, step.ch, step.colour, shake, shake);
                } else if (step.kind == Step::SHAPE) {
                    drawShape(step);
                } else {
                    reference.setBackground(step.colour);
                }
            }
            sf::Image direct = WindowFixture::screenshot();
            // The rasteriser adds a translation in another order than the batch does, so the last bit
            // of a vertex position can differ, and the cell shader blends a glyph over its background
            // in its own arithmetic: a few hundred antialiased pixels of a full screen then differ
            // by a level or two, nothing more (some thousand where glyphs are stretched upright and so
            // sampled between texels).
            EXPECT_LE(WindowFixture::largestChannelDifference(batched, direct), 2)
                << scene.size() << " shake " << shake;
            EXPECT_LE(WindowFixture::differingPixels(batched, direct), 2500)
                << scene.size() << " shake " << shake;
        }
    }
}

}  // namespace

using DisplayWindow = WindowFixture;

TEST_F(DisplayWindow, DrawsTheSamePixelsAsOneRectangleAndOneTextPerCell) {
    expectSamePixelsAsCellByCell(12.8f, 32.f);
}

// Cells of 12.5 x 31.25 pixels: the centres of whole columns and rows of pixels fall exactly on cell
// edges, so the display cannot take a pixel's cell from plain division and must round the edges.
class HalfPixelCells : public WindowFixture {
  protected:
    std::string extraConfig() const override {
        return "window_horizontal_pixels:1000,\nwindow_vertical_pixels:750,\n";
    }
};

TEST_F(HalfPixelCells, DrawsTheSamePixelsAsOneRectangleAndOneTextPerCell) {
    expectSamePixelsAsCellByCell(12.5f, 31.25f);
}

TEST_F(DisplayWindow, GlyphSitsInsideItsCellWhereATextAtThePenPutsIt) {
    newFrame();
    ASSERT_EQ(0, display().drawCh(zk::Vector(2, 3), '#', zk::RED));
    sf::IntRect drawn = boundsOf(screenshot(), reddish);
    ASSERT_GT(drawn.width, 0);

    // Cell (2, 3) covers the pixels whose centres lie in [25.6, 38.4) x [96, 128).
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));
    zk::GlyphLayout layout;
    unsigned size = layout.fit(font, 12.8f, 32.f, 25);
    EXPECT_EQ(size, display().getCharacterSize());
    sf::Text text("#", font, size);
    text.setStyle(sf::Text::Bold);
    text.setScale(1.f, layout.getVerticalScale());
    text.setPosition(26 + layout.getPenX(), 96 + layout.getPenY() - size * layout.getVerticalScale());
    sf::FloatRect expected = text.getGlobalBounds();
    EXPECT_NEAR(expected.left, drawn.left, 1.0);
    EXPECT_NEAR(expected.top, drawn.top, 1.0);
    EXPECT_NEAR(expected.left + expected.width, drawn.left + drawn.width, 1.0);
    EXPECT_NEAR(expected.top + expected.height, drawn.top + drawn.height, 1.0);
    EXPECT_GE(drawn.left, 26);
    EXPECT_LE(drawn.left + drawn.width, 38);
    EXPECT_GE(drawn.top, 96);
    EXPECT_LE(drawn.top + drawn.height, 128);
}

TEST_F(DisplayWindow, BackgroundCoversExactlyItsCell) {
    const sf::Color under(10, 200, 30);
    newFrame();
    zk::Shape disc;
    disc.setColor(under.r, under.g, under.b);
    disc.setSize(100);
    ASSERT_EQ(0, disc.draw(zk::Vector(2, 3)));
    // A blank at view (2, 3) paints the pixels whose centres lie in [25.6, 38.4) x [96, 128):
    // columns 26 to 37 and rows 96 to 127.
    ASSERT_EQ(0, display().drawCh(zk::Vector(2, 3), ' ', zk::WHITE));
    sf::Image image = screenshot();
    EXPECT_EQ(12 * 32, countPixels(image, 26, 96, 38, 128, is(sf::Color::Black)));
    for (auto [x, y] : {std::pair{25, 110}, {38, 110}, {30, 95}, {30, 128}}) {
        EXPECT_EQ(under, image.getPixel(x, y)) << x << "," << y;
    }
}

TEST_F(DisplayWindow, LaterDrawingCoversEarlier) {
    newFrame();
    display().drawCh(zk::Vector(5, 5), 'O', zk::GREEN);
    display().drawCh(zk::Vector(5, 5), 'X', zk::RED);
    sf::Image image = screenshot();
    // Cell (5, 5) spans columns 64 to 76 and rows 160 to 191: nothing green is left in it.
    EXPECT_EQ(0, countPixels(image, 0, 0, 1024, 768, [](sf::Color c) { return c.g > 60; }));
    EXPECT_GT(inCell(image, 5, 5, reddish), 0);
}

TEST_F(DisplayWindow, BlankCellDrawnLaterErasesACharacter) {
    newFrame();
    display().drawCh(zk::Vector(4, 4), 'M', zk::WHITE);
    EXPECT_GT(inCell(screenshot(), 4, 4, is(sf::Color::White)), 0);
    display().drawCh(zk::Vector(4, 4), ' ', zk::WHITE);
    EXPECT_EQ(0,
              countPixels(screenshot(), 0, 0, 1024, 768, [](sf::Color c) { return c != sf::Color::Black; }));
}

TEST_F(DisplayWindow, GridAndOffGridDrawingCoverInDrawingOrder) {
    const sf::Color yellow = sf::Color::Yellow;
    auto green = [](sf::Color c) { return c.g > 100 && c.r < 60 && c.b < 60; };
    auto blue = [](sf::Color c) { return c.b > 100 && c.r < 60 && c.g < 60; };
    auto disc = [&](zk::Vector where) {
        zk::Shape shape;
        shape.setColor(yellow.r, yellow.g, yellow.b);
        shape.setSize(8);
        ASSERT_EQ(0, shape.draw(where));
    };
    newFrame();
    // A glyph half a cell right of (10, 5) covers the right part of cell 10 and the left part of
    // cell 11; cell 11, drawn on the grid afterwards, covers it in turn.
    display().drawCh(zk::Vector(10, 5), '#', zk::GREEN);
    display().drawCh(zk::Vector(10.5f, 5), '#', zk::RED);
    display().drawCh(zk::Vector(11, 5), '#', zk::BLUE);
    // A disc under a blank grid cell, and another over a grid character.
    disc(zk::Vector(20, 10));
    display().drawCh(zk::Vector(20, 10), ' ', zk::WHITE);
    display().drawCh(zk::Vector(30, 10), '#', zk::GREEN);
    disc(zk::Vector(30, 10));
    sf::Image image = screenshot();

    // Cell 10 spans columns 128 to 140, cell 11 columns 141 to 153, rows 160 to 191.
    EXPECT_GT(countPixels(image, 128, 160, 134, 192, green), 0);
    EXPECT_GT(countPixels(image, 134, 160, 141, 192, reddish), 0);
    EXPECT_EQ(0, countPixels(image, 134, 160, 141, 192, green));
    EXPECT_EQ(0, countPixels(image, 141, 160, 154, 192, reddish));
    EXPECT_GT(countPixels(image, 141, 160, 154, 192, blue), 0);
    // Cell (20, 10) spans [256, 269) x [320, 352): the disc shows only outside it.
    EXPECT_EQ(0, countPixels(image, 256, 320, 269, 352, is(yellow)));
    EXPECT_GT(countPixels(image, 248, 312, 256, 336, is(yellow)), 0);
    // The disc over cell (30, 10) has its centre at (388, 324).
    EXPECT_EQ(yellow, image.getPixel(388, 324));
    EXPECT_GT(countPixels(image, 384, 320, 397, 352, green), 0);
}

TEST_F(DisplayWindow, ShakeMovesCharactersButNotRectangles) {
    const sf::Color under(10, 200, 30);
    auto drawScene = [&]() {
        zk::Shape disc;
        disc.setColor(under.r, under.g, under.b);
        disc.setSize(100);
        disc.draw(zk::Vector(2, 3));
        display().drawCh(zk::Vector(2, 3), 'X', zk::RED);
        return screenshot();
    };
    newFrame();
    sf::IntRect still = boundsOf(drawScene(), reddish);
    ASSERT_GT(still.width, 0);

    // Amplitude 0 shakes by exactly one pixel right and down, for three frames.
    display().shake(0, 0, 3);
    for (int frame = 0; frame < 4; frame++) {
        newFrame();
        sf::Image image = drawScene();
        int offset = frame < 3 ? 1 : 0;
        sf::IntRect moved = boundsOf(image, reddish);
        EXPECT_EQ(still.left + offset, moved.left) << frame;
        EXPECT_EQ(still.top + offset, moved.top) << frame;
        EXPECT_EQ(still.width, moved.width) << frame;
        // The cell's background stays put.
        EXPECT_EQ(sf::Color::Black, image.getPixel(26, 96)) << frame;
        EXPECT_EQ(under, image.getPixel(25, 96)) << frame;
        EXPECT_EQ(under, image.getPixel(26, 95)) << frame;
    }

    // A larger amplitude moves by one of s + 1, s - 1, ..., 1 - s, chosen by the engine's generator.
    zk::Random expected(77);
    int r_x = expected.getInt() % 5, r_y = expected.getInt() % 5;
    zk::GameManager::getInstance().getRandom().seed(77);
    display().shake(4, 4, 1);
    newFrame();
    sf::IntRect moved = boundsOf(drawScene(), reddish);
    EXPECT_EQ(still.left + 5 - 2 * r_x, moved.left);
    EXPECT_EQ(still.top + 5 - 2 * r_y, moved.top);
}

TEST_F(DisplayWindow, ClearsToTheBackgroundColour) {
    ASSERT_TRUE(display().setBackgroundColor(zk::MAGENTA));
    newFrame();
    display().drawCh(zk::Vector(1, 1), ' ', zk::WHITE);
    sf::Image image = screenshot();
    EXPECT_EQ(1024 * 768, countColour(image, sf::Color::Magenta));
}

TEST_F(DisplayWindow, FollowsTheViewCorner) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    zk::Box old_view = world.getView();
    newFrame();
    display().drawCh(zk::Vector(2, 3), 'Q', zk::YELLOW);
    sf::Image at_origin = screenshot();
    world.setBoundary(zk::Box(zk::Vector(0, 0), 200, 100));
    world.setView(zk::Box(zk::Vector(5, 2), 80, 24));
    newFrame();
    display().drawCh(zk::Vector(7, 5), 'Q', zk::YELLOW);
    sf::Image moved = screenshot();
    world.setView(old_view);
    EXPECT_EQ(0, differingPixels(at_origin, moved));
}

namespace {

class PresetBackground : public WindowFixture {
  protected:
    void SetUp() override {
        // Configured red, but the colour asked for before start-up wins.
        EXPECT_TRUE(display().setBackgroundColor(zk::CYAN));
        WindowFixture::SetUp();
    }
    std::string extraConfig() const override { return "window_background_color:red,\n"; }
};

class ConfiguredBackground : public WindowFixture {
  protected:
    std::string extraConfig() const override { return "window_background_color:red,\n"; }
};

}  // namespace

TEST_F(PresetBackground, ColourSetBeforeStartUpIsUsed) {
    newFrame();
    EXPECT_EQ(sf::Color::Cyan, screenshot().getPixel(500, 300));
}

TEST_F(ConfiguredBackground, ConfiguredColourIsUsed) {
    newFrame();
    EXPECT_EQ(sf::Color::Red, screenshot().getPixel(500, 300));
}
