#pragma once

#include "Path.h"
#include "Vector.h"

#include <cstdint>
#include <queue>
#include <vector>

namespace zk {

class Object;

// One grid cell: the one-cell square whose world position is (x, y).
struct coord_struct {
    int x;
    int y;
};

bool operator==(coord_struct a, coord_struct b);
bool operator!=(coord_struct a, coord_struct b);

// What one search step reports.
const int PATH_NOT_FOUND = 0;  // no path: nothing left to expand, or no grid
const int PATH_SEARCHING = 1;  // one more node expanded; call again
const int PATH_FOUND = 2;      // the goal (or the target) has been reached

// Largest grid a search will allocate, in nodes; a larger world boundary fails the search.
const int64_t MAX_PATH_NODES = int64_t(1) << 22;

// The search state of one cell.
struct PathNode {
    float g;              // cost of the best known route from the start; +infinity until reached
    float f;              // g plus the straight-line distance to the goal
    coord_struct parent;  // where the best known route arrives from
    int order;            // when the cell entered the open set: later wins among equal f
    bool is_open;         // reached, not yet expanded
    bool is_closed;       // expanded
};

// One A* search for one object over the grid of one-cell squares covering the world boundary. Each
// cycleOnce expands exactly one node, so that many searches can share the spare time of many steps.
// A cell is blocked when the object, placed there, would touch a HARD object.
class PathFind {
  public:
    // Sets up a search from start to end (world positions). A null object, a start or end outside
    // the boundary (or on its far edge), or a grid that cannot be allocated is logged and leaves the
    // search without a grid: its first cycleOnce then reports PATH_NOT_FOUND.
    PathFind(Object *p_o, Vector start_pos, Vector end_pos);
    ~PathFind();

    // Expands one node. Returns PATH_SEARCHING, PATH_FOUND once the goal or the target is reached
    // (and from then on), or PATH_NOT_FOUND when nothing is left to expand or there is no grid.
    int cycleOnce();
    // The route from the start cell to the goal cell, both included, once found; else an empty path.
    Path getPath() const;

    Object *getObject() const;
    void setObject(Object *p_new_object);
    // The object to reach, or null: the search ends as soon as the object's box meets the target's.
    Object *getTarget() const;
    void setTarget(Object *p_new_target);

    coord_struct getStart() const;
    // The goal cell; the cell reached when the search ended at the target.
    coord_struct getEnd() const;
    // Whether the goal has been reached.
    bool isDone() const;

    // Straight-line distance between two cells.
    static float distance(int x1, int y1, int x2, int y2);
    static float distance(coord_struct a, coord_struct b);
    // Whether p_o, placed at (x, y), would touch a HARD object. Only the first HARD object met
    // counts, and it does not block when its box holds the goal. False for a null object.
    static bool isBlocked(Object *p_o, int x, int y, coord_struct goal);

  private:
    PathFind(const PathFind &) = delete;
    PathFind &operator=(const PathFind &) = delete;

    // An open cell as the queue holds it; entries whose f is no longer the cell's are stale.
    struct OpenEntry {
        float f;
        int order;
        coord_struct cell;
    };
    // Puts the smallest f on top, and among equal f the cell that entered the open set last.
    struct OpenAfter {
        bool operator()(const OpenEntry &a, const OpenEntry &b) const {
            if (a.f != b.f) return a.f > b.f;
            return a.order < b.order;
        }
    };

    bool inGrid(int x, int y) const;
    coord_struct chooseStart(Vector start_pos);
    bool allocateGraph();
    void freeGraph();
    PathNode &node(coord_struct c) const;
    coord_struct takeCurrent();
    void open(coord_struct c);
    void expand(coord_struct current);

    Object *p_object;
    Object *p_target;
    coord_struct start;
    coord_struct end;
    PathNode **graph;
    int columns;
    int rows;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, OpenAfter> open_queue;
    int open_count;
    int next_order;
    bool done;
};

}  // namespace zk
