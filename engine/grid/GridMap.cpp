/*
 * Builds the grid and makes its logged edits: the cell setters go through setFlag, which checks
 * bounds and changes one bit, while the whole-map operations rewrite flags directly without
 * touching the size.
 */
#include "GridMap.h"

#include "LogManager.h"

#include <algorithm>  // std::fill

namespace zk {

GridMap::GridMap(int new_width, int new_height) : width(0), height(0) {
    long long w = new_width > 0 ? new_width : 0;
    long long h = new_height > 0 ? new_height : 0;
    // The product is taken in 64 bits, where two int sizes cannot overflow; returning here leaves
    // width and height 0, so contains refuses every cell.
    if (w * h > MAX_CELLS) {
        LogManager::getInstance().writeLog("GridMap::GridMap(): Error! %d x %d cells is more than %lld", new_width,
                                           new_height, MAX_CELLS);
        return;
    }
    // One zero side empties both: 0 x 5 becomes 0 x 0.
    if (w == 0 || h == 0) return;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    flags.assign(static_cast<size_t>(w * h), 0);
}

int GridMap::setFlag(const char *operation, int x, int y, std::uint8_t flag, bool on) {
    if (!contains(x, y)) {
        LogManager::getInstance().writeLog("GridMap::%s(): Warning! (%d, %d) is outside the %d x %d map", operation,
                                           x, y, width, height);
        return -1;
    }
    // Other bits survive: clearing WALKABLE (2) in 7 leaves 5.
    if (on)
        flags[index(x, y)] |= flag;
    else
        flags[index(x, y)] &= static_cast<std::uint8_t>(~flag);
    return 0;
}

int GridMap::setTransparent(int x, int y, bool transparent) {
    return setFlag("setTransparent", x, y, TRANSPARENT, transparent);
}

int GridMap::setWalkable(int x, int y, bool walkable) { return setFlag("setWalkable", x, y, WALKABLE, walkable); }

int GridMap::setProperties(int x, int y, bool transparent, bool walkable) {
    // Stopping here keeps an outside cell to one log line.
    if (setFlag("setProperties", x, y, TRANSPARENT, transparent) != 0) return -1;
    return setFlag("setProperties", x, y, WALKABLE, walkable);
}

void GridMap::clear(bool transparent, bool walkable) {
    // VISIBLE is left out, so open floor becomes 1 | 2 = 3.
    std::uint8_t value = static_cast<std::uint8_t>((transparent ? TRANSPARENT : 0) | (walkable ? WALKABLE : 0));
    std::fill(flags.begin(), flags.end(), value);
}

void GridMap::clearVisible() {
    for (std::uint8_t &f : flags) f &= static_cast<std::uint8_t>(~VISIBLE);
}

}  // namespace zk
