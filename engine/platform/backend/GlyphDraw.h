#pragma once

#include "Color.h"
#include "Vector.h"

namespace zk {

// One character of a frame as the display manager hands it on, after clipping and with its cell
// already recorded in the frame's console.
struct GlyphDraw {
    // Where it is drawn, in cells from the screen's corner; on a whole cell of the grid, that cell.
    Vector view_pos;
    bool on_grid = false;
    int column = 0;
    int row = 0;
    char32_t ch = 0;
    // Drawn from a char: a font is asked for the glyph that byte always meant.
    bool from_byte = false;
    Rgb fg;
    Rgb bg;
    // False when the cell keeps the display's own background colour.
    bool own_background = false;
};

}  // namespace zk
