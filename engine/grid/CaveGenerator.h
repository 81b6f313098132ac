#pragma once

#include "GridMap.h"
#include "Random.h"

namespace zk {

// Makes map a cave by a cellular automaton: each inner cell starts as wall with the chance
// wall_chance (the edge is always wall), then smoothing_steps times (at most 100, and no more once a
// pass changes nothing) a cell becomes wall when five or
// more of its eight neighbours are, floor when three or fewer are. Only the largest open region is
// kept (the others are filled), so every floor cell can be reached from every other. Floors are
// transparent and walkable. Returns the number of floor cells. The same generator state gives the
// same cave.
int generateCave(GridMap &map, Random &random, double wall_chance = 0.45, int smoothing_steps = 4);

}  // namespace zk
