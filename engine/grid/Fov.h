#pragma once

#include "GridMap.h"

namespace zk {

// The ways a field of view can be worked out.
enum class FovAlgorithm {
    // Shadowcasting that is symmetric: a floor cell is seen from a floor cell exactly when it sees it
    // back; walls are seen where any part of their face is. Walls hide what is behind them with no
    // gaps and no artefacts (the default).
    SYMMETRIC_SHADOWCAST,
    // Rays cast along Bresenham lines from the origin to every cell of the edge: cheaper on wide open
    // maps, not symmetric, and it may leave gaps in the corners of rooms.
    RAYCAST,
};

// Marks in map's visible flags every cell seen from (x, y), the origin included, and clears the rest.
// radius is the furthest distance seen, by Euclid (0: no limit). With light_walls, the walls bounding
// what is seen are marked too; without, only transparent cells are. An origin outside the map marks
// nothing (with a log line).
void computeFov(GridMap &map, int x, int y, int radius, bool light_walls,
                FovAlgorithm algorithm = FovAlgorithm::SYMMETRIC_SHADOWCAST);

}  // namespace zk
