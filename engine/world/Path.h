#pragma once

#include "Color.h"
#include "Vector.h"

#include <string>
#include <vector>

namespace zk {

// A route of world positions with a cursor on the next one to reach. Copied by value.
class Path {
  public:
    // No nodes, cursor at 0.
    Path();

    // Replaces the nodes with a copy of new_nodes; the cursor stays where it is.
    void setNodes(std::vector<Vector> new_nodes);
    // A copy of the nodes.
    std::vector<Vector> getNodes() const;
    // True when the cursor is at or past the last node (always for an empty path).
    bool isDone() const;
    // The node to reach next, or (0,0) when the path is done.
    Vector getCurrent() const;
    // The node before the cursor, or (0,0) when there is none.
    Vector getPrevious() const;
    // The last node, or (0,0) for a path without nodes.
    Vector getLast() const;
    // Moves the cursor one node on (never past the end). Returns the path itself, so that following
    // a long path costs no copy per node (take a copy of the result when one is wanted).
    Path &advance();
    // The cursor: the number of the node to reach next.
    int getIndex() const;
    // Puts the cursor on node i. Returns 0, or -1 (cursor unchanged) when i is not a node.
    int setIndex(int i);

    // Draws a '.' in color at every node from the cursor on. Returns the sum of the drawCh results.
    int draw(Color c) const;

  private:
    std::vector<Vector> nodes;
    int index;
};

// Every node from the first as "x y|" ("3 4|5 6|"); "" for a path without nodes.
std::string toString(const Path &path);

}  // namespace zk
