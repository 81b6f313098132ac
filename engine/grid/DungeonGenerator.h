#pragma once

#include "GridMap.h"
#include "GridRect.h"
#include "Random.h"

#include <vector>

namespace zk {

// Makes map a dungeon of rooms joined by corridors: the map (its edge kept as wall) is split into a
// BSP tree max_depth levels deep, a room of at least min_room_size x min_room_size cells is dug in
// each leaf that holds one, and a corridor joins the two halves of every split, so every room can
// be reached from every other. Floors are transparent and walkable, the rest wall. Returns the rooms
// in the tree's order (empty, with a log line, when the map cannot hold one). The same generator
// state gives the same dungeon.
std::vector<GridRect> generateDungeon(GridMap &map, Random &random, int max_depth = 4, int min_room_size = 4);

}  // namespace zk
