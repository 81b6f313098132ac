#include "PathFind.h"

#include "Geometry.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

#include <algorithm>  // std::min
#include <climits>    // INT_MAX
#include <cmath>      // std::sqrt, std::isnan
#include <cstdlib>    // std::llabs
#include <limits>     // std::numeric_limits
#include <new>        // std::nothrow

namespace zk {

namespace {

const float INFINITE_COST = std::numeric_limits<float>::infinity();

// A float truncated toward zero into an int, held inside a range that no grid reaches, so that a
// wild position is simply outside the grid rather than an undefined conversion.
int truncated(double v) {
    const double limit = 1 << 30;
    if (std::isnan(v)) return -1;
    if (v > limit) return static_cast<int>(limit);
    if (v < -limit) return -static_cast<int>(limit);
    return static_cast<int>(v);
}

// A world position coordinate to its cell, rounding halves up.
int rounded(float v) { return truncated(v + 0.5); }

// A boundary extent as a whole number of cells; nonsense extents give 0 cells.
int wholeCells(float extent) {
    if (std::isnan(extent) || extent <= 0) return 0;
    if (extent >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(extent);
}

Vector positionOf(coord_struct c) { return Vector(static_cast<float>(c.x), static_cast<float>(c.y)); }

}  // namespace

bool operator==(coord_struct a, coord_struct b) { return a.x == b.x && a.y == b.y; }

bool operator!=(coord_struct a, coord_struct b) { return !(a == b); }

PathFind::PathFind(Object *p_o, Vector start_pos, Vector end_pos)
    : p_object(nullptr),
      p_target(nullptr),
      start{0, 0},
      end{0, 0},
      graph(nullptr),
      columns(0),
      rows(0),
      open_count(0),
      next_order(0),
      done(false) {
    LogManager &log = LogManager::getInstance();
    if (!p_o) {
        log.writeLog("PathFind()::PathFind(): Fatal error! Object pointer is NULL.");
        return;
    }
    p_object = p_o;
    end = {rounded(end_pos.getX()), rounded(end_pos.getY())};

    Box boundary = WorldManager::getInstance().getBoundary();
    columns = wholeCells(boundary.getHorizontal());
    rows = wholeCells(boundary.getVertical());
    start = chooseStart(start_pos);

    // The boundary test counts its edges as inside, but the far edges have no cells: a start or goal
    // whose cell lies beyond the grid is refused like one outside the world.
    if (!boxContainsPosition(boundary, start_pos) || !boxContainsPosition(boundary, end_pos) ||
        !inGrid(start.x, start.y) || !inGrid(end.x, end.y)) {
        log.writeLog(
            "PathFind::PathFind(): Error! Both start (%.2f, %.2f) and end (%.2f, %.2f) must be within "
            "world boundary (%d, %d).",
            start_pos.getX(), start_pos.getY(), end_pos.getX(), end_pos.getY(), columns, rows);
        return;
    }
    if (!allocateGraph()) return;

    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            PathNode &n = graph[y][x];
            n.g = INFINITE_COST;
            n.f = distance(coord_struct{x, y}, end);
            n.parent = {x, y};
            n.order = 0;
            n.is_open = false;
            n.is_closed = false;
        }
    }
    node(start).f = distance(start, end);
    node(start).g = 0;
    open(start);
}

PathFind::~PathFind() { freeGraph(); }

bool PathFind::inGrid(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

coord_struct PathFind::chooseStart(Vector start_pos) {
    int round_x = rounded(start_pos.getX());
    int round_y = rounded(start_pos.getY());
    int trunc_x = truncated(start_pos.getX());
    int trunc_y = truncated(start_pos.getY());
    const coord_struct candidates[] = {
        {round_x, round_y}, {trunc_x, trunc_y}, {round_x, trunc_y}, {trunc_x, round_y}};
    // A candidate beyond the grid is never taken: a start near the far edge falls back on the cell
    // below it instead of one that does not exist.
    for (const coord_struct &c : candidates) {
        if (inGrid(c.x, c.y) && !isBlocked(p_object, c.x, c.y, end)) return c;
    }
    coord_struct fallback = {round_x, round_y};
    // Outside the grid the boundary error says what is wrong; the warning is for a buried start.
    if (inGrid(fallback.x, fallback.y))
        LogManager::getInstance().writeLog("PathFind::PathFind(): Warning! Can't get to start node.");
    return fallback;
}

bool PathFind::allocateGraph() {
    LogManager &log = LogManager::getInstance();
    log.writeLog("PathFind::PathFind(): allocated [y, x]: %d, %d", rows, columns);
    // A vast boundary would ask for more memory than a search may sensibly take.
    if (static_cast<int64_t>(rows) * columns > MAX_PATH_NODES) {
        log.writeLog("PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d rows.", rows);
        return false;
    }
    graph = new (std::nothrow) PathNode *[rows];
    if (!graph) {
        log.writeLog("PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d rows.", rows);
        return false;
    }
    for (int y = 0; y < rows; y++) graph[y] = nullptr;
    for (int y = 0; y < rows; y++) {
        graph[y] = new (std::nothrow) PathNode[columns];
        if (!graph[y]) {
            log.writeLog(
                "PathFind::PathFind(): Error!  Unable to allocate pathfinding for %d columns at row %d.",
                columns, y);
            freeGraph();
            return false;
        }
    }
    return true;
}

void PathFind::freeGraph() {
    if (graph) {
        // Rows past a failed allocation were never made and are null.
        for (int y = 0; y < rows; y++) delete[] graph[y];
        delete[] graph;
        graph = nullptr;
    }
    open_queue = decltype(open_queue)();
    open_count = 0;
}

PathNode &PathFind::node(coord_struct c) const { return graph[c.y][c.x]; }

void PathFind::open(coord_struct c) {
    PathNode &n = node(c);
    if (!n.is_open) {
        n.is_open = true;
        n.order = next_order++;
        open_count++;
    }
    open_queue.push(OpenEntry{n.f, n.order, c});
}

coord_struct PathFind::takeCurrent() {
    // Entries left behind by a cheaper route to the same cell, or by a cell already expanded, no
    // longer match their cell and are dropped on the way.
    while (!open_queue.empty()) {
        OpenEntry top = open_queue.top();
        open_queue.pop();
        PathNode &n = node(top.cell);
        if (n.is_open && n.f == top.f) {
            n.is_open = false;
            open_count--;
            return top.cell;
        }
    }
    // Nothing open: the start is expanded again, which finds any cell that has come free since.
    return start;
}

int PathFind::cycleOnce() {
    if (!graph) {
        LogManager::getInstance().writeLog(
            "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
        return PATH_NOT_FOUND;
    }
    coord_struct current = takeCurrent();
    node(current).is_closed = true;
    if (current == end) done = true;
    if (p_target && boxIntersectsBox(getWorldBox(p_object, positionOf(current)),
                                     getWorldBox(p_target, positionOf(end)))) {
        done = true;
        end = current;
    }
    if (done) return PATH_FOUND;
    expand(current);
    return open_count == 0 ? PATH_NOT_FOUND : PATH_SEARCHING;
}

void PathFind::expand(coord_struct current) {
    // The boundary may have shrunk since the grid was made; it never grows the grid.
    Box boundary = WorldManager::getInstance().getBoundary();
    int max_x = std::min(columns, wholeCells(boundary.getHorizontal()));
    int max_y = std::min(rows, wholeCells(boundary.getVertical()));

    // The eight neighbours and the side cells of the diagonal rule overlap: each cell around current
    // is asked of the world at most once.
    signed char blocked[3][3];
    for (auto &row : blocked)
        for (signed char &b : row) b = -1;
    auto blockedAt = [&](int dx, int dy) {
        signed char &b = blocked[dy + 1][dx + 1];
        if (b < 0) b = isBlocked(p_object, current.x + dx, current.y + dy, end) ? 1 : 0;
        return b == 1;
    };

    const float current_g = node(current).g;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            coord_struct neighbor = {current.x + dx, current.y + dy};
            if (neighbor.x < 0 || neighbor.y < 0 || neighbor.x >= max_x || neighbor.y >= max_y) continue;
            PathNode &n = node(neighbor);
            if (n.is_closed) continue;
            if (blockedAt(dx, dy)) continue;
            // Squeezing between two blocked corners is not a way through.
            if (dx != 0 && dy != 0 && blockedAt(dx, 0) && blockedAt(0, dy)) continue;
            float new_g = current_g + distance(current, neighbor);
            // An equal cost still takes the new route.
            if (n.is_open && new_g > n.g) continue;
            n.parent = current;
            n.g = new_g;
            n.f = new_g + distance(neighbor.x, neighbor.y, end.x, end.y);
            open(neighbor);
        }
    }
}

Path PathFind::getPath() const {
    Path path;
    if (!done || !graph) return path;
    std::vector<Vector> new_path;
    coord_struct coord = end;
    // Every parent chain leads back to the start; the count only guards against a broken grid.
    int64_t limit = static_cast<int64_t>(rows) * columns;
    while (coord != start && inGrid(coord.x, coord.y) && limit-- > 0) {
        new_path.push_back(positionOf(coord));
        coord = node(coord).parent;
    }
    new_path.push_back(positionOf(start));
    std::reverse(new_path.begin(), new_path.end());
    path.setNodes(new_path);
    return path;
}

Object *PathFind::getObject() const { return p_object; }

void PathFind::setObject(Object *p_new_object) { p_object = p_new_object; }

Object *PathFind::getTarget() const { return p_target; }

void PathFind::setTarget(Object *p_new_target) { p_target = p_new_target; }

coord_struct PathFind::getStart() const { return start; }

coord_struct PathFind::getEnd() const { return end; }

bool PathFind::isDone() const { return done; }

float PathFind::distance(int x1, int y1, int x2, int y2) {
    // Squared in double precision: exact for any grid, and far-apart cells cannot overflow an int.
    double dx = static_cast<double>(std::llabs(static_cast<int64_t>(x1) - x2));
    double dy = static_cast<double>(std::llabs(static_cast<int64_t>(y1) - y2));
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float PathFind::distance(coord_struct a, coord_struct b) { return distance(a.x, a.y, b.x, b.y); }

bool PathFind::isBlocked(Object *p_o, int x, int y, coord_struct goal) {
    if (!p_o) return false;
    ObjectList collisions =
        WorldManager::getInstance().getCollisions(p_o, Vector(static_cast<float>(x), static_cast<float>(y)));
    ObjectListIterator li(&collisions);
    for (li.first(); !li.isDone(); li.next()) {
        Object *p_other = li.currentObject();
        if (p_other->getSolidness() != HARD) continue;
        // The object that stands on the goal never bars the way to it.
        return !boxContainsPosition(getWorldBox(p_other), positionOf(goal));
    }
    return false;
}

}  // namespace zk
