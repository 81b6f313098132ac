#pragma once

#include "GridMap.h"
#include "MoveRule.h"

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint32_t
#include <utility>  // std::pair
#include <vector>

namespace zk {

// Distances over a grid map from the nearest of one or more sources, walking between walkable cells
// in eight directions (a straight step costs 1, a diagonal one diagonal_cost; 0, a negative, an
// infinite or a NaN cost allows no diagonal steps) by the move rule. Monsters walk downhill to chase,
// uphill to flee, or to the nearest of several goals. The map is read when computing, so a map
// changed since needs compute again; one whose size changed since reads as reached nowhere.
class DijkstraMap {
  public:
    // Keeps a reference to map, which must outlive this object.
    DijkstraMap(const GridMap &map, float diagonal_cost, MoveRule rule = MoveRule::ANY_DIAGONAL);

    // Distances from (x, y). A source outside the map gives no distances, with a log line.
    void compute(int x, int y);
    // Distances from the nearest of sources; sources outside the map are left out, with a log line.
    void compute(const std::vector<std::pair<int, int>> &sources);

    // The distance from (x, y) to its nearest source; -1 where no source reaches, outside the map,
    // before the first compute, or once the map's size changed since.
    float getDistance(int x, int y) const;
    // The neighbour of (x, y) one step along a shortest way to a source into next_x, next_y: the
    // step's cost is exactly the difference of the two distances. False at a source, where nothing
    // is reached, or outside.
    bool stepDownhill(int x, int y, int &next_x, int &next_y) const;
    // The neighbour of (x, y) one step further from every source (the largest distance, reached by
    // the move rule) into next_x, next_y. False where no neighbour is further or nothing is reached.
    bool stepUphill(int x, int y, int &next_x, int &next_y) const;
    // The cells from (x, y) down to a source, (x, y) left out and the source last: steps whose costs
    // add up, from the source, to exactly the distance of (x, y). Empty where nothing is reached or
    // (x, y) is a source.
    std::vector<std::pair<int, int>> pathFrom(int x, int y) const;
    MoveRule getMoveRule() const { return rule; }

  private:
    // Whether the distances were computed for the map as it is now, and (x, y) is in it.
    bool holds(int x, int y) const;
    // The index of (x, y) in the bordered arrays.
    std::size_t cellOf(int x, int y) const {
        return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x + 1);
    }

    const GridMap &map;
    float diagonal_cost;
    MoveRule rule;
    int stride = 0;
    // The map's size when the distances were computed.
    int computed_width = 0, computed_height = 0;
    std::vector<float> distance;
    // For each reached cell, the bordered index of its neighbour one step nearer a source (itself at
    // a source): the way its distance was found.
    std::vector<std::uint32_t> toward;
    std::vector<unsigned char> walkable;
};

}  // namespace zk
