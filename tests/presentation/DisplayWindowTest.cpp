#include "WindowFixture.h"

#include "Shape.h"
#include "WorldManager.h"

#include <cstdlib>  // std::rand, std::srand

#include <locale>
#include <random>
#include <vector>

namespace {

// The straightforward way to draw a cell: one rectangle and one text per character, straight into
// the window. The display manager must give the same picture.
class CellByCell {
  public:
    CellByCell(float init_cell_width, float init_cell_height, unsigned character_size, sf::Color background)
        : cell_width(init_cell_width), cell_height(init_cell_height) {
        EXPECT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));
        rectangle.setSize(sf::Vector2f(cell_width, cell_height));
        rectangle.setFillColor(background);
        text.setFont(font);
        text.setStyle(sf::Text::Bold);
        text.setCharacterSize(character_size);
    }

    void draw(sf::RenderWindow &window, zk::Vector view_pos, char ch, sf::Color colour, int shake_x = 0,
              int shake_y = 0) {
        float pixel_x = view_pos.getX() * cell_width;
        float pixel_y = view_pos.getY() * cell_height;
        rectangle.setPosition(pixel_x - cell_width / 10, pixel_y + cell_height / 5);
        window.draw(rectangle);
        text.setString(sf::String(ch, std::locale()));
        text.setPosition(pixel_x + shake_x, pixel_y + shake_y);
        text.setFillColor(colour);
        window.draw(text);
    }

    void setBackground(sf::Color colour) { rectangle.setFillColor(colour); }

  private:
    float cell_width;
    float cell_height;
    sf::Font font;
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

}  // namespace

using DisplayWindow = WindowFixture;

TEST_F(DisplayWindow, DrawsTheSamePixelsAsOneRectangleAndOneTextPerCell) {
    for (const std::vector<Step> &scene : {denseScene(), sparseScene()}) {
        for (int shake : {0, 1}) {
            ASSERT_TRUE(display().setBackgroundColor(zk::BLUE));
            // Amplitude 0 always shakes by one pixel right and down.
            if (shake) display().shake(0, 0, 1);
            newFrame();
            for (const Step &step : scene) {
                if (step.kind == Step::CHARACTER) {
                    ASSERT_EQ(
                        0, display().drawCh(step.pos, step.ch, step.colour.r, step.colour.g, step.colour.b));
                } else if (step.kind == Step::SHAPE) {
                    drawShape(step);
                } else {
                    display().setBackgroundColor(zk::BLACK);
                }
            }
            sf::Image batched = screenshot();

            ASSERT_TRUE(display().setBackgroundColor(zk::BLUE));
            newFrame();
            CellByCell reference(12.8f, 32.f, 25, sf::Color::Blue);
            for (const Step &step : scene) {
                if (step.kind == Step::CHARACTER) {
                    reference.draw(*display().getWindow(), step.pos, step.ch, step.colour, shake, shake);
                } else if (step.kind == Step::SHAPE) {
                    drawShape(step);
                } else {
                    reference.setBackground(step.colour);
                }
            }
            sf::Image direct = screenshot();
            // The rasteriser adds a translation in another order than the batch does, so the last bit
            // of a vertex position can differ: a few antialiased pixels then differ by one level.
            EXPECT_LE(largestChannelDifference(batched, direct), 2) << scene.size() << " shake " << shake;
            EXPECT_LE(differingPixels(batched, direct), 80) << scene.size() << " shake " << shake;
        }
    }
}

TEST_F(DisplayWindow, GlyphSitsWhereATextAtTheCellsPixelPositionPutsIt) {
    newFrame();
    ASSERT_EQ(0, display().drawCh(zk::Vector(2, 3), '#', zk::RED));
    sf::IntRect drawn = boundsOf(screenshot(), reddish);
    ASSERT_GT(drawn.width, 0);

    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));
    sf::Text text("#", font, 25);
    text.setStyle(sf::Text::Bold);
    text.setPosition(25.6f, 96.f);
    sf::FloatRect expected = text.getGlobalBounds();
    EXPECT_NEAR(expected.left, drawn.left, 1.0);
    EXPECT_NEAR(expected.top, drawn.top, 1.0);
    EXPECT_NEAR(expected.left + expected.width, drawn.left + drawn.width, 1.0);
    EXPECT_NEAR(expected.top + expected.height, drawn.top + drawn.height, 1.0);
    // Inside the cell's rows, starting in its column.
    EXPECT_GE(drawn.left, 25);
    EXPECT_LT(drawn.left, 38);
    EXPECT_GE(drawn.top, 96);
    EXPECT_LE(drawn.top + drawn.height, 128);
}

TEST_F(DisplayWindow, BackgroundRectangleCoversItsOffsetCell) {
    const sf::Color under(10, 200, 30);
    newFrame();
    zk::Shape disc;
    disc.setColor(under.r, under.g, under.b);
    disc.setSize(100);
    ASSERT_EQ(0, disc.draw(zk::Vector(2, 3)));
    // A blank at view (2, 3) paints the rectangle from (24.32, 102.4) to (37.12, 134.4): the pixels
    // whose centres lie inside are columns 24 to 36 and rows 102 to 133.
    ASSERT_EQ(0, display().drawCh(zk::Vector(2, 3), ' ', zk::WHITE));
    sf::Image image = screenshot();
    EXPECT_EQ(13 * 32, countPixels(image, 24, 102, 37, 134, is(sf::Color::Black)));
    for (auto [x, y] : {std::pair{23, 110}, {37, 110}, {30, 101}, {30, 134}}) {
        EXPECT_EQ(under, image.getPixel(x, y)) << x << "," << y;
    }
}

TEST_F(DisplayWindow, LaterDrawingCoversEarlier) {
    newFrame();
    display().drawCh(zk::Vector(5, 5), 'O', zk::GREEN);
    display().drawCh(zk::Vector(5, 5), 'X', zk::RED);
    sf::Image image = screenshot();
    // Inside the second character's rectangle (62.72 to 75.52, 166.4 to 198.4) nothing green is left;
    // the glyph, wider than its cell, may still show beyond it.
    EXPECT_EQ(0, countPixels(image, 63, 167, 76, 198, [](sf::Color c) { return c.g > 60; }));
    EXPECT_GT(inCell(image, 5, 5, reddish), 0);

    // A wide glyph reaches into the next cell; the next cell's rectangle hides that part only when it
    // comes later. Its rectangle starts at 7 x 12.8 - 1.28 = 88.32.
    newFrame();
    display().drawCh(zk::Vector(6, 5), 'W', zk::RED);
    display().drawCh(zk::Vector(7, 5), ' ', zk::RED);
    EXPECT_EQ(0, countPixels(screenshot(), 88, 167, 100, 198, reddish));
    newFrame();
    display().drawCh(zk::Vector(7, 5), ' ', zk::RED);
    display().drawCh(zk::Vector(6, 5), 'W', zk::RED);
    EXPECT_GT(countPixels(screenshot(), 88, 167, 100, 198, reddish), 0);
}

TEST_F(DisplayWindow, BlankCellDrawnLaterErasesACharacter) {
    newFrame();
    display().drawCh(zk::Vector(4, 4), 'M', zk::WHITE);
    EXPECT_GT(inCell(screenshot(), 4, 4, is(sf::Color::White)), 0);
    display().drawCh(zk::Vector(4, 4), ' ', zk::WHITE);
    // Everything of the glyph inside the rectangle (51.2 - 1.28 onwards, 128 + 6.4 downwards) is gone.
    EXPECT_EQ(0,
              countPixels(screenshot(), 50, 135, 63, 166, [](sf::Color c) { return c != sf::Color::Black; }));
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
        // The rectangle's corners stay put.
        EXPECT_EQ(sf::Color::Black, image.getPixel(24, 102)) << frame;
        EXPECT_EQ(under, image.getPixel(23, 102)) << frame;
        EXPECT_EQ(under, image.getPixel(24, 101)) << frame;
    }

    // A larger amplitude moves by one of s + 1, s - 1, ..., 1 - s, chosen by rand.
    std::srand(77);
    int r_x = std::rand() % 5, r_y = std::rand() % 5;
    std::srand(77);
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
