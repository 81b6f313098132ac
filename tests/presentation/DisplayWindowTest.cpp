#include "WindowFixture.h"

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

  private:
    float cell_width;
    float cell_height;
    sf::Font font;
    sf::RectangleShape rectangle;
    sf::Text text;
};

struct Cell {
    zk::Vector pos;
    char ch;
    sf::Color colour;
};

// A dense screen of random characters and colours, then characters at half-cell positions on top,
// with the awkward characters among them.
std::vector<Cell> denseScene() {
    std::mt19937 random(20240611);
    std::vector<Cell> cells;
    auto colour = [&random]() { return sf::Color(random() % 256, random() % 256, random() % 256); };
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 80; x++) {
            char ch = static_cast<char>(32 + random() % 95);
            cells.push_back({zk::Vector(x, y), ch, colour()});
        }
    }
    const char awkward[] = {'\0', '\r', '\t', '\n', ' ', static_cast<char>(200), static_cast<char>(255), '@'};
    for (int i = 0; i < 200; i++) {
        zk::Vector pos((random() % 1600) / 20.0f, (random() % 480) / 20.0f);
        cells.push_back({pos, awkward[random() % sizeof(awkward)], colour()});
    }
    return cells;
}

}  // namespace

using DisplayWindow = WindowFixture;

TEST_F(DisplayWindow, DrawsTheSamePixelsAsOneRectangleAndOneTextPerCell) {
    ASSERT_TRUE(display().setBackgroundColor(zk::BLUE));
    std::vector<Cell> cells = denseScene();
    for (int shake : {0, 1}) {
        if (shake) {
            // Amplitude 0 always shakes by one pixel right and down.
            display().shake(0, 0, 1);
        }
        newFrame();
        for (const Cell &cell : cells) {
            ASSERT_EQ(0, display().drawCh(cell.pos, cell.ch, cell.colour.r, cell.colour.g, cell.colour.b));
        }
        sf::Image batched = screenshot();

        newFrame();
        CellByCell reference(12.8f, 32.f, 25, sf::Color::Blue);
        for (const Cell &cell : cells) {
            reference.draw(*display().getWindow(), cell.pos, cell.ch, cell.colour, shake, shake);
        }
        sf::Image direct = screenshot();
        // The rasteriser adds a translation in another order than the batch does, so the last bit of
        // a vertex position can differ: a few antialiased pixels then differ by one level.
        EXPECT_LE(largestChannelDifference(batched, direct), 2) << "shake " << shake;
        EXPECT_LE(differingPixels(batched, direct), 80) << "shake " << shake;
    }
}
