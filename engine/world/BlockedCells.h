#pragma once

#include "PathNode.h"

#include <cstdint>  // std::uint64_t
#include <vector>

namespace zk {

class Object;

// Which cells of a small rectangle are blocked for one searching object, worked out for the whole
// rectangle from one query of the world instead of one per cell. The answer is the one
// PathFind::isBlocked gives cell by cell: the first HARD object, in solid set order, that the object
// placed at the cell would touch blocks it, unless that object's box holds the goal.
class BlockedCells {
  public:
    // Largest rectangle side that fill handles.
    static constexpr int MAX_SIDE = 16;

    // Sets bit (y - y0) * MAX_SIDE + (x - x0) of bits for every blocked cell of the width x height
    // cells from (x0, y0), and clears the others. A null object blocks nothing; a rectangle larger
    // than MAX_SIDE on a side is clipped to it. With a null p_goal no object is spared for holding
    // the goal: the answer for every cell that no such object can reach.
    void fill(const Object *p_o, const coord_struct *p_goal, int x0, int y0, int width, int height,
              std::uint64_t bits[MAX_SIDE * MAX_SIDE / 64]);
    // The smallest rectangle of cells, within [0, columns) x [0, rows), outside which no HARD object
    // whose box holds the goal can touch p_o: there the goal changes nothing. False when there is none.
    bool goalReach(const Object *p_o, coord_struct goal, int columns, int rows, int &from_x, int &from_y,
                   int &to_x, int &to_y);

  private:
    // Kept between calls so that filling a rectangle allocates nothing once warmed up.
    std::vector<Object *> nearby;
};

}  // namespace zk
