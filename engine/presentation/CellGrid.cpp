#include "CellGrid.h"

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

std::string CellGrid::rowText(int y) const {
    std::string row;
    if (y < 0 || y >= height) return row;
    row.reserve(width);
    for (int x = 0; x < width; x++) appendUtf8(row, at(x, y).ch);
    return row;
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
