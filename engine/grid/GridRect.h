#pragma once

namespace zk {

// A rectangle of grid cells: its top-left cell and its size in cells.
struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // In wide integers, so that a rectangle reaching the end of the int range never wraps round.
    int centerX() const { return static_cast<int>(x + static_cast<long long>(width) / 2); }
    int centerY() const { return static_cast<int>(y + static_cast<long long>(height) / 2); }
    bool contains(int cx, int cy) const {
        return cx >= x && cy >= y && cx < static_cast<long long>(x) + width && cy < static_cast<long long>(y) + height;
    }
    bool operator==(const GridRect &other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

}  // namespace zk
