#pragma once

namespace zk {

// One grid cell: the one-cell square whose world position is (x, y).
struct coord_struct {
    int x;
    int y;
};

bool operator==(coord_struct a, coord_struct b);
bool operator!=(coord_struct a, coord_struct b);

// The search state of one cell, 16 bytes so that a block of them stays small. All zeros is a cell
// the search has not reached.
struct PathNode {
    float g;                // cost of the best known route from the start; meaningful once opened
    float h;                // the straight-line distance to the goal, worked out when first reached
    int order;              // when the cell entered the open set: later wins among equal f
    signed char parent_dx;  // the step from this cell back to where its best route arrives from
    signed char parent_dy;
    bool is_open;    // reached, not yet expanded
    bool is_closed;  // expanded
};

}  // namespace zk
