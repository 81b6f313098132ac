#include "WindowFixture.h"

#include <cmath>  // std::floor
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

namespace {

// The default window at one font scale.
class GlyphWindow : public WindowFixture, public ::testing::WithParamInterface<float> {
  protected:
    std::string extraConfig() const override { return "font_scale:" + std::to_string(GetParam()) + ",\n"; }
};

const float CELL_W = 12.8f;
const float CELL_H = 32.f;

// The cell a pixel belongs to: the one its centre lies in.
int columnOf(int x) { return static_cast<int>(std::floor((x + 0.5f) / CELL_W)); }
int rowOf(int y) { return static_cast<int>(std::floor((y + 0.5f) / CELL_H)); }

struct Placed {
    int col, row;
    char ch;
    sf::IntRect ink;  // grows as pixels of this cell are found
};

}  // namespace

// Every printable character on a checkerboard, so that each drawn cell has blank cells on all four
// sides, drawn after it: a pixel lit outside a character's cell is a glyph reaching past its cell,
// and a glyph whose lit pixels span less than its own box lost part of itself (to a neighbour's
// background, or to the window's edge).
TEST_P(GlyphWindow, EveryPrintableGlyphLiesWholeInsideItsCell) {
    unsigned size = display().getCharacterSize();
    ASSERT_GT(size, 0u);
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));

    std::vector<Placed> placed;
    std::vector<int> at(80 * 24, -1);
    for (int code = 33; code <= 126; code++) {
        int slot = code - 33;
        int row = (slot / 40) * 2;
        // Alternate rows start at the left and end at the right edge of the window.
        int col = (slot % 40) * 2 + (slot / 40) % 2;
        placed.push_back({col, row, static_cast<char>(code), sf::IntRect()});
        at[row * 80 + col] = slot;
    }
    newFrame();
    for (const Placed &p : placed) ASSERT_EQ(0, display().drawCh(zk::Vector(p.col, p.row), p.ch, zk::WHITE));
    for (int row = 0; row < 24; row++) {
        for (int col = 0; col < 80; col++) {
            if (at[row * 80 + col] < 0) display().drawCh(zk::Vector(col, row), ' ', zk::WHITE);
        }
    }
    sf::Image image = screenshot();

    int outside = 0;
    for (int y = 0; y < 768; y++) {
        for (int x = 0; x < 1024; x++) {
            if (image.getPixel(x, y) == sf::Color::Black) continue;
            int cell = at[rowOf(y) * 80 + columnOf(x)];
            if (cell < 0) {
                if (outside++ < 5)
                    ADD_FAILURE() << "lit pixel (" << x << "," << y << ") outside every glyph's cell";
                continue;
            }
            sf::IntRect &ink = placed[cell].ink;
            if (ink.width == 0) {
                ink = sf::IntRect(x, y, 1, 1);
                continue;
            }
            int right = std::max(ink.left + ink.width, x + 1), bottom = std::max(ink.top + ink.height, y + 1);
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.width = right - ink.left;
            ink.height = bottom - ink.top;
        }
    }
    EXPECT_EQ(0, outside) << "font scale " << GetParam() << ", character size " << size;

    // Whole: the lit pixels span the glyph's own box, give or take its faint outermost rows.
    std::set<std::vector<sf::Uint8>> shapes;
    for (const Placed &p : placed) {
        const sf::Glyph &glyph = font.getGlyph(static_cast<sf::Uint32>(p.ch), size, true);
        EXPECT_GE(p.ink.width, glyph.bounds.width - 2) << p.ch << " at font scale " << GetParam();
        EXPECT_GE(p.ink.height, glyph.bounds.height - 2) << p.ch << " at font scale " << GetParam();
        std::vector<sf::Uint8> shape;
        for (int y = p.ink.top; y < p.ink.top + p.ink.height; y++) {
            for (int x = p.ink.left; x < p.ink.left + p.ink.width; x++)
                shape.push_back(image.getPixel(x, y).r);
        }
        shape.push_back(static_cast<sf::Uint8>(p.ink.width));
        shapes.insert(shape);
    }
    // Legible: no two characters look alike.
    EXPECT_EQ(placed.size(), shapes.size()) << "font scale " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(FontScales, GlyphWindow, ::testing::Values(0.5f, 1.0f, 1.5f, 2.0f));

using GlyphFit = WindowFixture;

// The default configuration draws at the largest size that still fits, not at a token size: one
// size up, the printable glyphs' boxes together are wider than the 12 whole pixels of the narrowest
// cell.
TEST_F(GlyphFit, DefaultCharacterSizeIsTheLargestThatFits) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(zktest::sourcePath("zk-font.ttf")));
    unsigned size = display().getCharacterSize();
    float left = 1e9f, right = -1e9f;
    for (sf::Uint32 code = 33; code <= 126; code++) {
        const sf::FloatRect &b = font.getGlyph(code, size + 1, true).bounds;
        left = std::min(left, b.left);
        right = std::max(right, b.left + b.width);
    }
    EXPECT_GT(right - left, 12) << "character size " << size;
}

// Letters fill their cells as a terminal's do: in the default cells of 12.8 x 32 pixels, taller than
// the font's shape, a capital is stretched to most of the cell's height, and a lowercase m spans most
// of its width.
TEST_F(GlyphFit, LettersFillTheirCells) {
    struct Case {
        char ch;
        int least_width, least_height;
    };
    const Case cases[] = {{'H', 7, 18}, {'m', 8, 13}, {'|', 1, 24}};
    for (const Case &c : cases) {
        newFrame();
        ASSERT_EQ(0, display().drawCh(zk::Vector(10, 5), c.ch, zk::WHITE));
        sf::IntRect ink = boundsOf(screenshot(), [](sf::Color p) { return p.r > 128; });
        EXPECT_GE(ink.width, c.least_width) << c.ch;
        EXPECT_GE(ink.height, c.least_height) << c.ch;
        // Inside cell (10, 5): columns 128 to 140, rows 160 to 191.
        EXPECT_GE(ink.left, 128) << c.ch;
        EXPECT_LE(ink.left + ink.width, 141) << c.ch;
        EXPECT_GE(ink.top, 160) << c.ch;
        EXPECT_LE(ink.top + ink.height, 192) << c.ch;
    }
}
