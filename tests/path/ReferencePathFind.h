/*
 * Runs an A* search on a grid with one cell per world unit. The constructor picks the start cell,
 * sizes the grid from the world boundary and opens the start. Each cycleOnce() then expands one
 * cell, and getPath() follows the parent links back once the goal is reached. A target must be set
 * before the cycling begins, because it widens what counts as arrival.
 */
#pragma once

// The path search written out plainly: open and closed lists scanned from end to end, every
// neighbour and side cell asked of the world each time. The engine's PathFind must give the same
// statuses after the same calls and the same path; tests compare the two and the path benchmark
// times both. Only for starts and goals inside the grid.

#include "Geometry.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "Path.h"
#include "PathFind.h"
#include "WorldManager.h"

#include <algorithm>  // std::reverse
#include <cmath>      // std::sqrt
#include <cstdlib>    // std::abs
#include <limits>
#include <vector>

namespace zktest {

class ReferencePathFind {
  public:
    ReferencePathFind(zk::Object *p_o, zk::Vector start_pos, zk::Vector end_pos) : p_object(p_o) {
        // Adding 0.5 and truncating rounds to the nearest cell: 2.6 becomes 3, 2.4 stays 2. The
        // goal has to be known before the start is chosen, since blocked() depends on it.
        end = {static_cast<int>(end_pos.getX() + 0.5), static_cast<int>(end_pos.getY() + 0.5)};
        int rx = static_cast<int>(start_pos.getX() + 0.5), ry = static_cast<int>(start_pos.getY() + 0.5);
        int tx = static_cast<int>(start_pos.getX()), ty = static_cast<int>(start_pos.getY());
        // For a start at (2.6, 3.7) the order is (3,4), (2,3), (3,3), (2,4). The first free cell
        // wins; if none is free, the rounded one stays.
        const zk::coord_struct candidates[] = {{rx, ry}, {tx, ty}, {rx, ty}, {tx, ry}};
        start = {rx, ry};
        for (const zk::coord_struct &c : candidates) {
            if (!blocked(c.x, c.y, end)) {
                start = c;
                break;
            }
        }
        zk::Box boundary = zk::WorldManager::getInstance().getBoundary();
        columns = static_cast<int>(boundary.getHorizontal());
        rows = static_cast<int>(boundary.getVertical());
        graph.assign(rows, std::vector<Node>(columns));
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                graph[y][x].g = std::numeric_limits<float>::infinity();
                graph[y][x].f = dist(x, y, end.x, end.y);
            }
        }
        at(start).f = dist(start.x, start.y, end.x, end.y);
        at(start).g = 0;
        open_list.push_back(start);
    }

    void setTarget(zk::Object *p_new_target) { p_target = p_new_target; }

    // Expands one cell and returns the search's status after it.
    int cycleOnce() {
        zk::coord_struct current = start;
        float smallest = std::numeric_limits<float>::infinity();
        // Scanning from the newest entry with a strict comparison lets the latest of equal f
        // values win: for 5, 4, 4 the last is taken. List order therefore shapes the path.
        for (int i = static_cast<int>(open_list.size()) - 1; i >= 0; i--) {
            if (at(open_list[i]).f < smallest) {
                smallest = at(open_list[i]).f;
                current = open_list[i];
            }
        }
        for (size_t i = 0; i < open_list.size(); i++) {
            if (open_list[i] == current) {
                open_list.erase(open_list.begin() + static_cast<long>(i));
                break;
            }
        }
        closed_list.push_back(current);
        if (current == end) done = true;
        // The target's box is placed at the goal cell, not where the target stands now. On contact
        // the current cell becomes the end, so the path stops there.
        if (p_target && zk::boxIntersectsBox(zk::getWorldBox(p_object, pos(current)),
                                             zk::getWorldBox(p_target, pos(end)))) {
            done = true;
            end = current;
        }
        if (done) return zk::PATH_FOUND;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if (dx == 0 && dy == 0) continue;
                zk::coord_struct n = {current.x + dx, current.y + dy};
                if (n.x < 0 || n.y < 0 || n.x >= columns || n.y >= rows) continue;
                if (inList(closed_list, n)) continue;
                if (blocked(n.x, n.y, end)) continue;
                // A diagonal step is refused only if both side cells are blocked: (2,2) to (3,3)
                // needs (3,2) or (2,3) free.
                if (dx != 0 && dy != 0 && blocked(current.x + dx, current.y, end) &&
                    blocked(current.x, current.y + dy, end))
                    continue;
                float new_g = at(current).g + dist(current.x, current.y, n.x, n.y);
                if (!inList(open_list, n)) {
                    // A cell already open keeps its place in the list when its cost changes.
                    open_list.push_back(n);
                } else if (new_g > at(n).g) {
                    // An equal cost passes, so the later parent replaces the earlier one.
                    continue;
                }
                at(n).parent = current;
                at(n).g = new_g;
                at(n).f = new_g + dist(n.x, n.y, end.x, end.y);
            }
        }
        // Failure is reported by the call that empties the list, not by the next one.
        return open_list.empty() ? zk::PATH_NOT_FOUND : zk::PATH_SEARCHING;
    }

    zk::Path getPath() const {
        zk::Path path;
        if (!done) return path;
        std::vector<zk::Vector> nodes;
        // The start's parent is never set, so the walk stops there and adds it separately. A goal
        // equal to the start gives one node.
        zk::coord_struct c = end;
        while (c != start) {
            nodes.push_back(pos(c));
            c = graph[c.y][c.x].parent;
        }
        nodes.push_back(pos(start));
        std::reverse(nodes.begin(), nodes.end());
        path.setNodes(nodes);
        return path;
    }

    zk::coord_struct getStart() const { return start; }
    zk::coord_struct getEnd() const { return end; }

  private:
    struct Node {
        float g = 0;
        float f = 0;
        zk::coord_struct parent = {0, 0};
    };

    // Straight-line distance, used both as step cost and as estimate to the goal; 3 across and 4
    // down give 5.
    static float dist(int x1, int y1, int x2, int y2) {
        int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
        return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
    static zk::Vector pos(zk::coord_struct c) {
        return zk::Vector(static_cast<float>(c.x), static_cast<float>(c.y));
    }
    static bool inList(const std::vector<zk::coord_struct> &list, zk::coord_struct c) {
        for (const zk::coord_struct &e : list)
            if (e == c) return true;
        return false;
    }
    // The first hard object found decides. If its box covers the goal the cell counts as free, so
    // a goal inside a solid object can be reached.
    bool blocked(int x, int y, zk::coord_struct goal) const {
        zk::ObjectList list = zk::WorldManager::getInstance().getCollisions(p_object, pos({x, y}));
        zk::ObjectListIterator li(&list);
        for (li.first(); !li.isDone(); li.next()) {
            if (li.currentObject()->getSolidness() == zk::HARD)
                return !zk::boxContainsPosition(zk::getWorldBox(li.currentObject()), pos(goal));
        }
        return false;
    }
    // No bounds check: callers pass only cells inside the grid, stored row first.
    Node &at(zk::coord_struct c) { return graph[c.y][c.x]; }

    zk::Object *p_object;
    zk::Object *p_target = nullptr;
    zk::coord_struct start = {0, 0};
    zk::coord_struct end = {0, 0};
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<Node>> graph;
    std::vector<zk::coord_struct> open_list;
    std::vector<zk::coord_struct> closed_list;
    bool done = false;
};

}  // namespace zktest
