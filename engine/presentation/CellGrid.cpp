#include "CellGrid.h"

#include "DisplayWidth.h"
#include "Utf8.h"

#include <algorithm>  // std::fill

namespace zk {

CellGrid::CellGrid() : width(0), height(0) {}

CellGrid::CellGrid(int width, int height) : width(0), height(0) { resize(width, height); }

void CellGrid::resize(int new_width, int new_height) {
    width = new_width > 0 ? new_width : 0;
    height = new_height > 0 ? new_height : 0;
    // An empty row or column makes the whole grid empty, so that width * height stays the cell count.
    if (width == 0 || height == 0) width = height = 0;
    cells.assign(static_cast<size_t>(width) * height, Cell());
}

void CellGrid::clear(Rgb background) {
    Cell blank;
    blank.bg = background;
    std::fill(cells.begin(), cells.end(), blank);
}

int CellGrid::getWidth() const { return width; }

int CellGrid::getHeight() const { return height; }

bool CellGrid::contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

const Cell &CellGrid::at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }

Cell &CellGrid::at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }

bool CellGrid::set(int x, int y, const Cell &cell) {
    if (!contains(x, y)) return false;
    at(x, y) = cell;
    return true;
}

std::vector<Cell> CellGrid::shownRow(int y) const {
    std::vector<Cell> row;
    if (y < 0 || y >= height) return row;
    row.reserve(static_cast<size_t>(width));
    for (int x = 0; x < width; x++) {
        Cell cell = at(x, y);
        int columns = displayWidth(cell.ch);
        // Drawn alone, a combining mark would land on the cell before and a bidirectional control
        // would reorder the line; a wide character in the last column would not fit.
        if (columns == 0 || (columns == 2 && x + 1 == width)) cell.ch = U' ';
        row.push_back(cell);
        if (columns == 2 && x + 1 < width) {
            cell.ch = WIDE_CHARACTER_TAIL;
            row.push_back(cell);
            x++;
        }
    }
    return row;
}

std::string CellGrid::rowText(int y) const {
    std::string text;
    for (const Cell &cell : shownRow(y)) {
        if (cell.ch != WIDE_CHARACTER_TAIL) appendUtf8(text, cell.ch);
    }
    return text;
}

std::string CellGrid::text() const {
    std::string all;
    for (int y = 0; y < height; y++) {
        all += rowText(y);
        all += '\n';
    }
    return all;
}

bool CellGrid::operator==(const CellGrid &other) const {
    return width == other.width && height == other.height && cells == other.cells;
}

}  // namespace zk
