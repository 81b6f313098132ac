#pragma once

#include "Box.h"
#include "OpenSet.h"
#include "Path.h"
#include "PathGrid.h"
#include "PathNode.h"
#include "Vector.h"

#include <cstdint>
#include <vector>

namespace zk {

class Object;
class SceneGraph;
class WorldManager;

// What one search step reports.
const int PATH_NOT_FOUND = 0;  // no path: nothing left to expand, no grid, or no memory left
const int PATH_SEARCHING = 1;  // one more node expanded; call again
const int PATH_FOUND = 2;      // the goal (or the target) has been reached

// One A* search for one object over the grid of one-cell squares covering the world boundary. Each
// cycleOnce expands exactly one node, so that many searches can share the spare time of many steps.
// A cell is blocked when the object, placed there, would touch a HARD object. Nodes are made as the
// search reaches them, within the path manager's node memory ceiling.
class PathFind {
  public:
    // Sets up a search from start to end (world positions); allocates no nodes yet. A null object,
    // or a start or end outside the boundary (or on its far edge), is logged and leaves the search
    // without a grid: its first cycleOnce then reports PATH_NOT_FOUND.
    PathFind(Object *p_o, Vector start_pos, Vector end_pos);
    ~PathFind();

    // Expands one node. Returns PATH_SEARCHING, PATH_FOUND once the goal or the target is reached
    // (and from then on), or PATH_NOT_FOUND when nothing is left to expand, there is no grid, or the
    // node memory ceiling stopped the search (logged once; the search's nodes are freed then).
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
    // Bytes of node memory the search holds.
    std::size_t getNodeMemory() const;

    // Straight-line distance between two cells.
    static float distance(int x1, int y1, int x2, int y2);
    static float distance(coord_struct a, coord_struct b);
    // Whether p_o, placed at (x, y), would touch a HARD object. Only the first HARD object met
    // counts, and it does not block when its box holds the goal. False for a null object.
    static bool isBlocked(Object *p_o, int x, int y, coord_struct goal);

  private:
    PathFind(const PathFind &) = delete;
    PathFind &operator=(const PathFind &) = delete;

    bool inGrid(int x, int y) const;
    coord_struct chooseStart(Vector start_pos);
    void noticeWorldChanges();
    bool open(coord_struct c, PathNode &n);
    coord_struct takeCurrent(PathNode *&p_current);
    bool expand(coord_struct current);
    int stop();

    Object *p_object;
    Object *p_target;
    coord_struct start;
    coord_struct end;
    int columns;
    int rows;
    PathGrid grid;
    OpenSet open_set;
    int open_count;
    bool ready;    // set up, with a grid to search
    bool started;  // the start has been opened
    bool out_of_memory;
    bool done;
    // What blocking was last worked out against.
    std::uint64_t seen_version;
    Box seen_box;
    // The world and its scene graph, asked at every step for the boundary and the collision version.
    WorldManager *p_world;
    const SceneGraph *p_scene_graph;
};

}  // namespace zk
