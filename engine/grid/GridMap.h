#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint8_t
#include <vector>

namespace zk {

// A map kept as a plain grid of cells, for games that hold their level as data rather than as world
// objects: whether light passes each cell, whether it can be walked, and whether the last field of
// view reached it. Cells outside the map are neither transparent, walkable nor visible.
class GridMap {
  public:
    // The largest map (4096 x 4096 cells): far past any level a text game keeps, and small enough that
    // a size read from a file cannot exhaust memory.
    static constexpr long long MAX_CELLS = 4096LL * 4096LL;

    // A width x height map, every cell opaque, blocked and unseen. Negative sizes count as 0; a size
    // past MAX_CELLS gives an empty map and a log line.
    GridMap(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // True when (x, y) is a cell of the map.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Set one property of a cell. Return 0, or -1 with a log line outside the map.
    int setTransparent(int x, int y, bool transparent);
    int setWalkable(int x, int y, bool walkable);
    // Both at once, as most maps set them (a wall is neither, a floor both).
    int setProperties(int x, int y, bool transparent, bool walkable);
    // Makes every cell the same, and unseen.
    void clear(bool transparent, bool walkable);

    bool isTransparent(int x, int y) const { return contains(x, y) && (flags[index(x, y)] & TRANSPARENT); }
    bool isWalkable(int x, int y) const { return contains(x, y) && (flags[index(x, y)] & WALKABLE); }
    // True when the last field of view computed on this map reached (x, y).
    bool isVisible(int x, int y) const { return contains(x, y) && (flags[index(x, y)] & VISIBLE); }
    // Marks a cell seen or unseen (field of view algorithms, or a game's own light); ignored outside.
    void setVisible(int x, int y, bool visible) {
        if (!contains(x, y)) return;
        if (visible)
            flags[index(x, y)] |= VISIBLE;
        else
            flags[index(x, y)] &= static_cast<std::uint8_t>(~VISIBLE);
    }
    // Marks every cell unseen.
    void clearVisible();

  private:
    static constexpr std::uint8_t TRANSPARENT = 1;
    static constexpr std::uint8_t WALKABLE = 2;
    static constexpr std::uint8_t VISIBLE = 4;

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; }
    int setFlag(const char *operation, int x, int y, std::uint8_t flag, bool on);

    int width;
    int height;
    std::vector<std::uint8_t> flags;
};

}  // namespace zk
