#pragma once

#include "GridMap.h"

#include <cstddef>  // std::size_t
#include <utility>  // std::pair
#include <vector>

namespace zk {

// Distances over a grid map from the nearest of one or more sources, walking between walkable cells
// in eight directions (a straight step costs 1, a diagonal one diagonal_cost; 0 allows no diagonal
// steps). Monsters walk downhill to chase, uphill to flee, or to the nearest of several goals. The
// map is read when computing, so a map changed since needs compute again.
class DijkstraMap {
  public:
    // Keeps a reference to map, which must outlive this object.
    DijkstraMap(const GridMap &map, float diagonal_cost);

    // Distances from (x, y). A source outside the map gives no distances, with a log line.
    void compute(int x, int y);
    // Distances from the nearest of sources; sources outside the map are left out, with a log line.
    void compute(const std::vector<std::pair<int, int>> &sources);

    // The distance from (x, y) to its nearest source; -1 where no source reaches or outside the map.
    float getDistance(int x, int y) const;
    // The neighbour of (x, y) one step closer to a source (the smallest distance, straight steps
    // first on a tie) into next_x, next_y. False at a source, where nothing is reached, or outside.
    bool stepDownhill(int x, int y, int &next_x, int &next_y) const;
    // The neighbour of (x, y) one step further from every source (the largest distance) into
    // next_x, next_y. False where no neighbour is further or nothing is reached.
    bool stepUphill(int x, int y, int &next_x, int &next_y) const;
    // The cells from (x, y) down to a source, (x, y) left out and the source last; empty where
    // nothing is reached or (x, y) is a source.
    std::vector<std::pair<int, int>> pathFrom(int x, int y) const;

  private:
    bool step(int x, int y, bool downhill, int &next_x, int &next_y) const;
    // The index of (x, y) in the bordered arrays.
    std::size_t cellOf(int x, int y) const {
        return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x + 1);
    }

    const GridMap &map;
    float diagonal_cost;
    int stride = 0;
    std::vector<float> distance;
    std::vector<unsigned char> walkable;
};

}  // namespace zk
