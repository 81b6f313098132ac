#pragma once

#include "Console.h"

#include <string>
#include <vector>

namespace zk {

// What shownRow puts in the cell that a wide character on its left covers.
const char32_t WIDE_CHARACTER_TAIL = 0;

// The character cells of one frame, row by row: what the display shows, whatever draws it (a
// window, a terminal or nothing at all).
class CellGrid {
  public:
    CellGrid();
    CellGrid(int width, int height);

    // Gives the grid a new size, every cell blank on black. Negative sizes count as 0.
    void resize(int width, int height);
    // Makes every cell a blank on background.
    void clear(Rgb background);

    int getWidth() const;
    int getHeight() const;
    // True when (x, y) is a cell of the grid.
    bool contains(int x, int y) const;
    // The cell at (x, y); only for positions the grid contains.
    const Cell &at(int x, int y) const;
    Cell &at(int x, int y);
    // Sets the cell at (x, y); positions outside the grid are ignored. Returns false for those.
    bool set(int x, int y, const Cell &cell);

    // Row y as a terminal shows it: a wide character (displayWidth 2) takes its cell and the next,
    // which becomes WIDE_CHARACTER_TAIL with the wide cell's colours; one in the last column, a
    // zero-width character and a control character become blanks. Empty outside the grid.
    std::vector<Cell> shownRow(int y) const;
    // Row y as UTF-8, as shownRow shows it: one character per cell, a wide one for its two cells
    // (blanks included). Empty outside the grid.
    std::string rowText(int y) const;
    // Every row as UTF-8, each followed by a newline.
    std::string text() const;

    bool operator==(const CellGrid &other) const;
    bool operator!=(const CellGrid &other) const { return !(*this == other); }

  private:
    int width;
    int height;
    std::vector<Cell> cells;
};

}  // namespace zk
