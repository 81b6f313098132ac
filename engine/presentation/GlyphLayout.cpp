#include "GlyphLayout.h"

#include <SFML/Graphics/Glyph.hpp>

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::floor

namespace zk {

namespace {

// The printable ASCII characters, which must all fit whole in a cell.
const unsigned FIRST_PRINTABLE = 33;
const unsigned LAST_PRINTABLE = 126;
// Below this the size estimate of a large request is measured once, so that fitting never renders
// glyphs much larger than the cell.
const unsigned PROBE_SIZE = 32;

struct Extent {
    int left, top, right, bottom;
};

// A glyph is drawn as a quad one pixel wider than its box on every side (as sf::Text draws it),
// and with bold glyphs squeezed into their box that ring catches a little of the glyph too.
const int QUAD_PADDING = 1;

// The union of the printable glyphs' quads relative to the pen, bold as the display draws them.
Extent printableExtent(const sf::Font &font, unsigned size) {
    Extent extent = {0, 0, 0, 0};
    bool first = true;
    for (unsigned code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; code++) {
        const sf::Glyph &glyph = font.getGlyph(code, size, true);
        if (glyph.bounds.width <= 0 || glyph.bounds.height <= 0) continue;
        int left = static_cast<int>(std::floor(glyph.bounds.left)) - QUAD_PADDING;
        int top = static_cast<int>(std::floor(glyph.bounds.top)) - QUAD_PADDING;
        int right = static_cast<int>(std::ceil(glyph.bounds.left + glyph.bounds.width)) + QUAD_PADDING;
        int bottom = static_cast<int>(std::ceil(glyph.bounds.top + glyph.bounds.height)) + QUAD_PADDING;
        if (first) {
            extent = {left, top, right, bottom};
            first = false;
            continue;
        }
        extent = {std::min(extent.left, left), std::min(extent.top, top), std::max(extent.right, right),
                  std::max(extent.bottom, bottom)};
    }
    return extent;
}

float roundedPixel(float position) { return std::floor(position + 0.5f); }

}  // namespace

GlyphLayout::GlyphLayout()
    : cell_width(0),
      cell_height(0),
      character_size(0),
      room_width(0),
      room_height(0),
      pen_x(0),
      pen_y(0),
      glyph_left(0),
      glyph_top(0),
      glyph_width(0),
      glyph_height(0) {}

unsigned GlyphLayout::fit(const sf::Font &font, float new_cell_width, float new_cell_height,
                          unsigned requested_size) {
    cell_width = new_cell_width;
    cell_height = new_cell_height;
    // Rounded edges make a cell one pixel narrower than its float width at worst.
    int room_x = std::max(1, static_cast<int>(std::floor(cell_width)));
    int room_y = std::max(1, static_cast<int>(std::floor(cell_height)));
    room_width = room_x;
    room_height = room_y;

    unsigned size = std::max(1u, requested_size);
    if (size > PROBE_SIZE) {
        // Glyph boxes grow about in proportion to the size: start from the size that the probe says
        // fits, plus one for rounding, rather than rendering every glyph at a huge size.
        Extent probe = printableExtent(font, PROBE_SIZE);
        int width = std::max(1, probe.right - probe.left);
        int height = std::max(1, probe.bottom - probe.top);
        float scale = std::min(static_cast<float>(room_x) / width, static_cast<float>(room_y) / height);
        float estimate = std::floor(PROBE_SIZE * scale) + 1;
        if (estimate < size) size = static_cast<unsigned>(std::max(1.f, estimate));
    }
    Extent extent = printableExtent(font, size);
    while (size > 1 && (extent.right - extent.left > room_x || extent.bottom - extent.top > room_y)) {
        size--;
        extent = printableExtent(font, size);
    }
    character_size = size;
    glyph_left = extent.left;
    glyph_top = extent.top;
    glyph_width = extent.right - extent.left;
    glyph_height = extent.bottom - extent.top;
    // Centred in the narrowest cell, in whole pixels so that glyphs are drawn texel for pixel.
    pen_x = std::floor((room_x - glyph_width) / 2.f) - glyph_left;
    pen_y = std::floor((room_y - glyph_height) / 2.f) - glyph_top;
    return character_size;
}

GlyphLayout::Quad GlyphLayout::quadOf(const sf::Glyph &glyph) {
    const float padding = static_cast<float>(QUAD_PADDING);
    Quad quad;
    quad.position = {glyph.bounds.left - padding, glyph.bounds.top - padding,
                     glyph.bounds.left + glyph.bounds.width + padding,
                     glyph.bounds.top + glyph.bounds.height + padding};
    quad.texture = {static_cast<float>(glyph.textureRect.left) - padding,
                    static_cast<float>(glyph.textureRect.top) - padding,
                    static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding,
                    static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding};
    return quad;
}

bool GlyphLayout::place(const Quad &quad, float left, float top, Quad &placed) const {
    float pen_left = left + pen_x;
    float pen_top = top + pen_y;
    Box whole = {pen_left + quad.position.left, pen_top + quad.position.top, pen_left + quad.position.right,
                 pen_top + quad.position.bottom};
    Box cut = {std::max(left, whole.left), std::max(top, whole.top), std::min(left + room_width, whole.right),
               std::min(top + room_height, whole.bottom)};
    if (!(cut.left < cut.right && cut.top < cut.bottom)) return false;
    placed.position = cut;
    placed.texture = quad.texture;
    // A bold glyph's texture is wider than its quad: cut the texture by the same fraction.
    if (cut.left != whole.left || cut.right != whole.right) {
        float scale = (quad.texture.right - quad.texture.left) / (whole.right - whole.left);
        placed.texture.left = quad.texture.left + (cut.left - whole.left) * scale;
        placed.texture.right = quad.texture.right - (whole.right - cut.right) * scale;
    }
    if (cut.top != whole.top || cut.bottom != whole.bottom) {
        float scale = (quad.texture.bottom - quad.texture.top) / (whole.bottom - whole.top);
        placed.texture.top = quad.texture.top + (cut.top - whole.top) * scale;
        placed.texture.bottom = quad.texture.bottom - (whole.bottom - cut.bottom) * scale;
    }
    return true;
}

unsigned GlyphLayout::getCharacterSize() const { return character_size; }

GlyphLayout::Box GlyphLayout::cellBox(float view_x, float view_y) const {
    return {roundedPixel(view_x * cell_width), roundedPixel(view_y * cell_height),
            roundedPixel((view_x + 1) * cell_width), roundedPixel((view_y + 1) * cell_height)};
}

float GlyphLayout::getPenX() const { return pen_x; }

float GlyphLayout::getPenY() const { return pen_y; }

int GlyphLayout::getRoomWidth() const { return room_width; }

int GlyphLayout::getRoomHeight() const { return room_height; }

int GlyphLayout::getGlyphWidth() const { return glyph_width; }

int GlyphLayout::getGlyphHeight() const { return glyph_height; }

int GlyphLayout::getGlyphLeft() const { return glyph_left; }

int GlyphLayout::getGlyphTop() const { return glyph_top; }

}  // namespace zk
