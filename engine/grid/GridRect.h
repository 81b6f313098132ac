#pragma once

namespace zk {

// A rectangle of grid cells: its top-left cell and its size in cells.
struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
    bool contains(int cx, int cy) const { return cx >= x && cy >= y && cx < x + width && cy < y + height; }
    bool operator==(const GridRect &other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

}  // namespace zk
