#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Glyph.hpp>

namespace zk {

// The largest character size glyphs are rendered at, in pixels. The font keeps every glyph it renders,
// and at the size of a cell that fills a large screen that is gigabytes; larger characters are
// rendered at this size and drawn enlarged (see GlyphLayout::getGlyphScale).
const unsigned MAX_CHARACTER_SIZE = 128;

// Where characters go inside the cells of the grid: the character size at which every printable
// ASCII glyph of the font fits whole in one cell, the whole-pixel box of each cell, and where a
// glyph's pen stands inside its box. Every path that draws cells places them through this.
class GlyphLayout {
  public:
    // Pixels [left, right) x [top, bottom); whole numbers for cell boxes.
    struct Box {
        float left, top, right, bottom;
    };

    // A glyph's quad and the corners of its texture, in pixels.
    struct Quad {
        Box position;
        Box texture;
    };

    GlyphLayout();

    // The quad of a glyph relative to its pen as sf::Text draws it: a pixel wider than the glyph's
    // box on every side, so that the glyph's edge is sampled whole.
    static Quad quadOf(const sf::Glyph &glyph);

    // Lays glyphs of font out in cells of cell_width x cell_height pixels. The character size is
    // requested_size, made smaller until the union of the printable glyphs' quads (their boxes and
    // a pixel around them) fits in the narrowest and shortest cell (never below 1). Where cells are
    // taller than that union's shape, glyphs are stretched upright by the difference (see
    // getVerticalScale). A size past MAX_CHARACTER_SIZE is fitted at that size in the cell shrunk
    // by the same factor, and glyphs are drawn enlarged by it (getGlyphScale). Returns the character
    // size.
    unsigned fit(const sf::Font &font, float cell_width, float cell_height, unsigned requested_size);

    // Lays out tiles of tile_width x tile_height pixels (a bitmap tileset) in cells of cell_width x
    // cell_height pixels: every tile is stretched over its whole cell. Returns tile_height.
    unsigned fitTiles(float cell_width, float cell_height, int tile_width, int tile_height);
    // True for the characters drawn over their whole cell so that they join their neighbours: every
    // tile of a tileset, and a font's box-drawing and block characters (when it has a full block).
    bool fillsCell(unsigned code) const;
    // A quad of a character that fills its cell, stretched so that the font's full block (or the
    // whole tile) covers the room; relative to the pen, for place.
    Quad fillQuad(const Quad &quad) const;
    // Places such a quad over the whole cell box cell, which may be wider or taller than the room,
    // cut to it. Returns false when nothing of it is left.
    bool placeFilling(const Quad &quad, const Box &cell, Quad &placed) const;

    // The character size chosen by fit (0 before it).
    unsigned getCharacterSize() const;
    // The cell size fit or fitTiles was given, in pixels, before rounding.
    float getCellWidth() const;
    float getCellHeight() const;
    // The pixels of the cell whose top-left corner is at view position (view_x, view_y): its edges
    // are those of the grid rounded to whole pixels, so neighbouring cells share them exactly.
    Box cellBox(float view_x, float view_y) const;
    // Places quad (relative to its pen, its rows stretched by the vertical scale) in the cell whose
    // box has its top-left pixel at (left, top), cut to the cell's room with the texture corners
    // moved in proportion. Returns false when nothing of it is left.
    bool place(const Quad &quad, float left, float top, Quad &placed) const;
    // The pen position (baseline left) of a glyph, relative to its cell box's top-left pixel.
    float getPenX() const;
    float getPenY() const;
    // How much glyphs are stretched upright (1 or more) where cells are taller than the font's
    // shape; place applies it to the quad's rows, relative to the pen.
    float getVerticalScale() const;
    // How much glyphs are enlarged (1 or more) beyond the size they are rendered at, in cells too
    // large for MAX_CHARACTER_SIZE; place applies it to the quad, relative to the pen.
    float getGlyphScale() const;
    // Size of the room a glyph may take in any cell, the narrowest cell's: glyphs are cut to it,
    // from the cell box's top-left pixel.
    int getRoomWidth() const;
    int getRoomHeight() const;
    // Size of the box every printable glyph's quad lies within, and its top-left relative to the pen,
    // in the pixels of the character size (before the glyph scale).
    int getGlyphWidth() const;
    int getGlyphHeight() const;
    int getGlyphLeft() const;
    int getGlyphTop() const;

  private:
    static bool cutTo(const Quad &whole, const Box &limit, Quad &placed);
    Box stretched(const Box &box, float left, float top, float width, float height) const;

    float cell_width;
    float cell_height;
    unsigned character_size;
    float vertical_scale;
    float glyph_scale;
    int room_width;
    int room_height;
    float pen_x;
    float pen_y;
    int glyph_left;
    int glyph_top;
    int glyph_width;
    int glyph_height;
    // What a character that fills its cell stretches over the cell, relative to the pen: the solid
    // part of the font's full block, or the whole tile.
    bool fill_all;
    bool has_fill_reference;
    Box fill_reference;
};

}  // namespace zk
