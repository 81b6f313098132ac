#pragma once

#include "GlyphLayout.h"

#include <SFML/Graphics.hpp>

#include <unordered_map>
#include <vector>

namespace zk {

// Draws characters that sit on whole cells of the grid in one pass of a fragment shader, whatever
// their number: the cells of a layer (code, foreground, background) go to the GPU as a texture,
// and each pixel looks up its cell and its glyph in an atlas. A pixel of a cell that was not set
// is left as it is, so layers stack in the order they are drawn.
class Tileset;

class CellShader {
  public:
    CellShader();

    // Makes the shader, the glyph atlas and the textures for a grid of columns x rows cells laid
    // out by layout in target, a window of width x height pixels, glyphs taken from p_tileset when given,
    // else from font. Returns false (nothing made) when the system has no shaders or a texture would
    // be too large; callers then draw cells as vertices.
    bool prepare(sf::RenderTarget &target, const sf::Font &font, const GlyphLayout &layout, int columns,
                 int rows, int width, int height, const Tileset *p_tileset = nullptr);
    // Releases what prepare made.
    void release();
    // True between a successful prepare and release.
    bool isReady() const;

    // Sets cell (column, row) of the pending layer: code (a blank, tab or line break shows no glyph)
    // in fg over bg. Cells outside the grid are ignored.
    void set(int column, int row, sf::Uint32 code, sf::Color fg, sf::Color bg);
    // True when no cell of the pending layer is set.
    bool isEmpty() const;
    // Draws the pending layer into target, each glyph blended over its cell's background as a text
    // drawn over a rectangle would be, and starts an empty layer.
    void draw(sf::RenderTarget &target);

  private:
    int slotOf(sf::Uint32 code);
    void fillPendingSlots(sf::RenderTarget &target);

    bool ready;
    const sf::Font *p_font;
    const Tileset *p_tileset;
    GlyphLayout layout;
    int columns;
    int rows;
    sf::Shader shader;
    // Four 16-bit channels a cell (see the shader for what they hold).
    std::vector<sf::Uint16> cells;
    sf::Texture cell_texture;
    // Pixel column and row to cell and offset inside the cell box.
    sf::Texture x_map;
    sf::Texture y_map;
    // Each glyph drawn into a slot (the room, and a transparent pixel more each way) as it is drawn
    // into a cell, by the GPU with the same quad, so that its pixels come out the same; slot 0 stays
    // empty. The shader reads a copy of the coverage, upright.
    sf::RenderTexture atlas_target;
    sf::Texture atlas;
    // Atlas pixels from one slot to the next.
    sf::Vector2i pitch;
    // Pixels to one unit of the quad's coordinates: the cell size when the shader finds cells from
    // coordinates in cells, else one pixel.
    sf::Vector2f coordinate_unit;
    int slot_count;
    int slot_limit;
    // Slot of each code (of each tile, with a tileset), -1 for none yet: a table for the first 256
    // codes, a map beyond.
    int low_slots[256];
    std::unordered_map<sf::Uint32, int> high_slots;
    std::vector<sf::Uint32> pending_slots;
    // Cell and pixel extents of the set cells.
    int first_column, last_column, first_row, last_row;
    std::vector<int> column_left;
    std::vector<int> row_top;
};

}  // namespace zk
