#include "GlyphLayout.h"

#include <SFML/Graphics/Glyph.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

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
// Box drawing and block elements: the characters that join their neighbours.
const unsigned FIRST_FILLING = 0x2500;
const unsigned LAST_FILLING = 0x259F;
const unsigned FULL_BLOCK = 0x2588;
// Coverage counted as solid: a texel this opaque shows no seam.
const sf::Uint8 SOLID_ALPHA = 250;

struct Extent {
    int left, top, right, bottom;
};

// A glyph is drawn as a quad one pixel wider than its box on every side (as sf::Text draws it),
// and with bold glyphs squeezed into their box that ring catches a little of the glyph too.
const int QUAD_PADDING = 1;

// The union of the printable glyphs' boxes relative to the pen, bold as the display draws them.
Extent printableExtent(const sf::Font &font, unsigned size) {
    Extent extent = {0, 0, 0, 0};
    bool first = true;
    for (unsigned code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; code++) {
        const sf::Glyph &glyph = font.getGlyph(code, size, true);
        if (glyph.bounds.width <= 0 || glyph.bounds.height <= 0) continue;
        int left = static_cast<int>(std::floor(glyph.bounds.left));
        int top = static_cast<int>(std::floor(glyph.bounds.top));
        int right = static_cast<int>(std::ceil(glyph.bounds.left + glyph.bounds.width));
        int bottom = static_cast<int>(std::ceil(glyph.bounds.top + glyph.bounds.height));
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

// The fully covered part of the font's full block relative to the pen, half a texel in from its
// edges: stretched over a cell, every pixel of the cell then samples only solid texels, where the
// block's own antialiased rim would leave a faint seam between neighbouring cells. False when the
// font has no solid full block.
bool solidBlock(const sf::Font &font, unsigned size, GlyphLayout::Box &solid) {
    using Quad = GlyphLayout::Quad;
    const sf::Glyph &block = font.getGlyph(FULL_BLOCK, size, true);
    const sf::IntRect &rect = block.textureRect;
    if (rect.width <= 2 || rect.height <= 2) return false;
    sf::Image page = font.getTexture(size).copyToImage();
    if (rect.left < 0 || rect.top < 0 || rect.left + rect.width > static_cast<int>(page.getSize().x) ||
        rect.top + rect.height > static_cast<int>(page.getSize().y)) {
        return false;
    }
    auto solidAt = [&](int x, int y) { return page.getPixel(rect.left + x, rect.top + y).a >= SOLID_ALPHA; };
    int middle_x = rect.width / 2, middle_y = rect.height / 2;
    int left = middle_x, right = middle_x, top = middle_y, bottom = middle_y;
    if (!solidAt(middle_x, middle_y)) return false;
    while (left > 0 && solidAt(left - 1, middle_y)) left--;
    while (right + 1 < rect.width && solidAt(right + 1, middle_y)) right++;
    while (top > 0 && solidAt(middle_x, top - 1)) top--;
    while (bottom + 1 < rect.height && solidAt(middle_x, bottom + 1)) bottom++;
    if (right - left < 2 || bottom - top < 2) return false;
    // From texels to the pen's pixels as the glyph's quad maps them (GlyphLayout::quadOf): a bold
    // glyph's texture can be a texel wider than its box.
    Quad quad = GlyphLayout::quadOf(block);
    auto toX = [&](float texel) {
        return quad.position.left + (texel - quad.texture.left) * (quad.position.right - quad.position.left) /
                                        (quad.texture.right - quad.texture.left);
    };
    auto toY = [&](float texel) {
        return quad.position.top + (texel - quad.texture.top) * (quad.position.bottom - quad.position.top) /
                                       (quad.texture.bottom - quad.texture.top);
    };
    solid = {toX(rect.left + left + 0.5f), toY(rect.top + top + 0.5f), toX(rect.left + right + 0.5f),
             toY(rect.top + bottom + 0.5f)};
    return true;
}

}  // namespace

GlyphLayout::GlyphLayout()
    : cell_width(0),
      cell_height(0),
      character_size(0),
      vertical_scale(1),
      glyph_scale(1),
      room_width(0),
      room_height(0),
      pen_x(0),
      pen_y(0),
      glyph_left(0),
      glyph_top(0),
      glyph_width(0),
      glyph_height(0),
      fill_all(false),
      has_fill_reference(false),
      fill_reference{0, 0, 0, 0} {}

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
    glyph_scale = 1;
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
    // Glyphs of every size are rendered and kept by the font: a huge cell would cost gigabytes. Past
    // the largest size they are rendered at that size, fitted to the cell shrunk by as much, and
    // drawn enlarged by the same factor.
    if (size > MAX_CHARACTER_SIZE) {
        glyph_scale = static_cast<float>(size) / MAX_CHARACTER_SIZE;
        size = MAX_CHARACTER_SIZE;
        room_x = std::max(1, static_cast<int>(std::floor(room_x / glyph_scale)));
        room_y = std::max(1, static_cast<int>(std::floor(room_y / glyph_scale)));
    }
    Extent extent = printableExtent(font, size);
    while (size > 1 && (extent.right - extent.left > room_x || extent.bottom - extent.top > room_y)) {
        size--;
        extent = printableExtent(font, size);
    }
    character_size = size;
    // The boxes fit; the transparent ring of their quads may be cut at the cell's edge (with the
    // padding counted too, glyphs at 12.8 pixels a cell came out a third narrower than a terminal's).
    glyph_left = extent.left - QUAD_PADDING;
    glyph_top = extent.top - QUAD_PADDING;
    glyph_width = extent.right - extent.left + 2 * QUAD_PADDING;
    glyph_height = extent.bottom - extent.top + 2 * QUAD_PADDING;
    // A cell taller than the font's shape (12.8 x 32 pixels for a shape of about 1 x 2) would leave
    // its glyphs a short band in the middle: they are stretched upright by as much as the cell is
    // taller than the shape, as a terminal's text fills its lines, so that the letters take the
    // cell's height as they take its width. Never squeezed: a wide cell leaves room at the sides.
    vertical_scale = 1;
    if (glyph_width > 0 && glyph_height > 0) {
        float shape = static_cast<float>(glyph_height) / glyph_width;
        float cell = static_cast<float>(room_y) / room_x;
        vertical_scale = std::max(1.f, std::min(cell / shape, static_cast<float>(room_y) / glyph_height));
    }
    // Centred in the narrowest cell, the pen on whole pixels so that glyphs are drawn texel for
    // pixel (across only, when they are stretched).
    pen_x = std::floor((room_x - glyph_width) / 2.f + 0.5f) - glyph_left;
    pen_y = std::floor((room_y - glyph_height) / 2.f + 0.5f) - glyph_top;
    if (vertical_scale > 1)
        pen_y = (room_y - glyph_height * vertical_scale) / 2.f - glyph_top * vertical_scale;
    pen_x *= glyph_scale;
    pen_y *= glyph_scale;
    // The full block spans the font's whole character cell: box-drawing lines that reach its edges
    // must reach the edges of ours.
    fill_all = false;
    has_fill_reference = solidBlock(font, character_size, fill_reference);
    return character_size;
}

unsigned GlyphLayout::fitTiles(float new_cell_width, float new_cell_height, int tile_width, int tile_height) {
    cell_width = new_cell_width;
    cell_height = new_cell_height;
    room_width = std::max(1, static_cast<int>(std::floor(cell_width)));
    room_height = std::max(1, static_cast<int>(std::floor(cell_height)));
    character_size = static_cast<unsigned>(std::max(1, tile_height));
    vertical_scale = 1;
    glyph_scale = 1;
    pen_x = 0;
    pen_y = 0;
    glyph_left = 0;
    glyph_top = 0;
    glyph_width = room_width;
    glyph_height = room_height;
    fill_all = true;
    has_fill_reference = tile_width > 0 && tile_height > 0;
    fill_reference = {0, 0, static_cast<float>(tile_width), static_cast<float>(tile_height)};
    return character_size;
}

bool GlyphLayout::fillsCell(unsigned code) const {
    if (!has_fill_reference) return false;
    return fill_all || (code >= FIRST_FILLING && code <= LAST_FILLING);
}

GlyphLayout::Box GlyphLayout::stretched(const Box &box, float left, float top, float width,
                                        float height) const {
    const Box &ref = fill_reference;
    float scale_x = width / (ref.right - ref.left);
    float scale_y = height / (ref.bottom - ref.top);
    return {left + (box.left - ref.left) * scale_x, top + (box.top - ref.top) * scale_y,
            left + (box.right - ref.left) * scale_x, top + (box.bottom - ref.top) * scale_y};
}

GlyphLayout::Quad GlyphLayout::fillQuad(const Quad &quad) const {
    if (!has_fill_reference) return quad;
    Quad out = quad;
    out.position = stretched(quad.position, -pen_x, -pen_y, static_cast<float>(room_width),
                             static_cast<float>(room_height));
    // place enlarges what it is given and stretches it upright: this quad already spans the cell.
    out.position.left /= glyph_scale;
    out.position.right /= glyph_scale;
    out.position.top /= vertical_scale * glyph_scale;
    out.position.bottom /= vertical_scale * glyph_scale;
    return out;
}

bool GlyphLayout::placeFilling(const Quad &quad, const Box &cell, Quad &placed) const {
    if (!has_fill_reference) return false;
    Quad whole = quad;
    whole.position =
        stretched(quad.position, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    return cutTo(whole, cell, placed);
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
    Quad whole = quad;
    const float across = glyph_scale, upright = glyph_scale * vertical_scale;
    whole.position = {pen_left + quad.position.left * across, pen_top + quad.position.top * upright,
                      pen_left + quad.position.right * across, pen_top + quad.position.bottom * upright};
    return cutTo(whole, {left, top, left + room_width, top + room_height}, placed);
}

bool GlyphLayout::cutTo(const Quad &quad, const Box &limit, Quad &placed) {
    const Box &whole = quad.position;
    Box cut = {std::max(limit.left, whole.left), std::max(limit.top, whole.top),
               std::min(limit.right, whole.right), std::min(limit.bottom, whole.bottom)};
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

float GlyphLayout::getCellWidth() const { return cell_width; }

float GlyphLayout::getCellHeight() const { return cell_height; }

float GlyphLayout::getPenX() const { return pen_x; }

float GlyphLayout::getPenY() const { return pen_y; }

float GlyphLayout::getVerticalScale() const { return vertical_scale; }

float GlyphLayout::getGlyphScale() const { return glyph_scale; }

int GlyphLayout::getRoomWidth() const { return room_width; }

int GlyphLayout::getRoomHeight() const { return room_height; }

int GlyphLayout::getGlyphWidth() const { return glyph_width; }

int GlyphLayout::getGlyphHeight() const { return glyph_height; }

int GlyphLayout::getGlyphLeft() const { return glyph_left; }

int GlyphLayout::getGlyphTop() const { return glyph_top; }

}  // namespace zk
