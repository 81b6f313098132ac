#pragma once

#include "GridRect.h"
#include "Random.h"

#include <vector>

namespace zk {

// A rectangle split in two again and again (binary space partitioning): the usual frame for a
// dungeon of rooms, one room in each leaf, with corridors joining the two halves of every split.
class BspTree {
  public:
    struct Node {
        GridRect area;
        int depth = 0;
        int first = -1;   // the node of the left or top half, -1 for a leaf
        int second = -1;  // the node of the right or bottom half
        bool isLeaf() const { return first < 0; }
    };

    // One node, area, not split.
    explicit BspTree(const GridRect &area);

    // Splits every leaf in two, then their halves, down to max_depth levels, where a leaf is larger
    // than min_width x min_height on both sides of the cut; the cut's direction and place come from
    // random (a leaf much wider than high is cut across its width). Deterministic for a generator state.
    void split(Random &random, int max_depth, int min_width, int min_height);

    // Every node, the root first; a node's halves come after it.
    const std::vector<Node> &getNodes() const { return nodes; }
    // The indexes of the leaves, left to right through the tree.
    std::vector<int> getLeaves() const;

  private:
    void splitNode(int index, Random &random, int max_depth, int min_width, int min_height);

    std::vector<Node> nodes;
};

}  // namespace zk
