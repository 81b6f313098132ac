#pragma once

#include "GridMap.h"
#include "MoveRule.h"

#include <utility>  // std::pair
#include <vector>

namespace zk {

// The diagonal step's cost that makes paths as short as they look: the square root of 2.
const float GRID_DIAGONAL_COST = 1.41421356f;

// Finds a shortest path over map's walkable cells from (from_x, from_y) to (to_x, to_y) at once (A*
// search), in eight directions: a straight step costs 1, a diagonal one diagonal_cost (0, a negative,
// an infinite or a NaN cost: straight steps only), diagonals taken by the move rule (by default none
// squeezes between two blocked cells). path gets the cells after the start up to and including the
// goal; the start need not be walkable. Returns 0, or -1 with path empty when the goal cannot be
// reached (a log line says why when an end is outside the map).
int findPath(const GridMap &map, int from_x, int from_y, int to_x, int to_y, std::vector<std::pair<int, int>> &path,
             float diagonal_cost = GRID_DIAGONAL_COST, MoveRule rule = MoveRule::NO_SQUEEZE);

}  // namespace zk
