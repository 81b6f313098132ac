#include "PathFind.h"

#include "Geometry.h"
#include "SceneGraph.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

#include <algorithm>    // std::min, std::push_heap, std::pop_heap, std::reverse
#include <climits>      // INT_MAX
#include <cmath>        // std::sqrt, std::isnan
#include <cstdlib>      // std::llabs
#include <cstring>      // std::memcmp
#include <type_traits>  // std::is_trivially_copyable
#include <limits>       // std::numeric_limits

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
      columns(0),
      rows(0),
      open_set(grid),
      open_count(0),
      ready(false),
      started(false),
      out_of_memory(false),
      done(false),
      seen_version(0),
      p_world(nullptr),
      p_scene_graph(nullptr) {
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
    // The grid's nodes are made block by block as the search reaches them, not here: a vast world
    // costs a search nothing until it is searched.
    log.writeLog(10, "PathFind::PathFind(): allocated [y, x]: %d, %d", rows, columns);
    grid.setUp(p_object, end, columns, rows);
    p_world = &WorldManager::getInstance();
    p_scene_graph = &p_world->getSceneGraph();
    seen_version = p_scene_graph->getCollisionVersion();
    seen_box = p_object->getBox();
    ready = true;
}

PathFind::~PathFind() {}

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

void PathFind::noticeWorldChanges() {
    // Blocking kept from earlier steps holds only while nothing that collision queries see has
    // changed, the searching object's own box included.
    std::uint64_t version = p_scene_graph->getCollisionVersion();
    Box box = p_object->getBox();
    // Compared as bytes: this runs at every step, and a box whose bytes stay the same is the same box.
    static_assert(sizeof(Box) == 4 * sizeof(float) && std::is_trivially_copyable<Box>::value,
                  "a box is four floats");
    if (version == seen_version && std::memcmp(&box, &seen_box, sizeof box) == 0) return;
    seen_version = version;
    seen_box = box;
    grid.forgetBlocking();
}

bool PathFind::open(coord_struct c, PathNode &n) {
    if (!n.is_open) {
        int order = open_set.add(&n, c);
        if (order < 0) return false;
        n.is_open = true;
        n.order = order;
        open_count++;
    }
    return open_set.push(OpenSet::keyOf(n.g + n.h, n.order));
}

coord_struct PathFind::takeCurrent(PathNode *&p_current) {
    // Entries left behind by a cheaper route to the same cell, or by a cell already expanded, no
    // longer match their cell and are dropped on the way.
    std::uint64_t top;
    while (open_set.pop(top)) {
        const OpenSet::Opened &entry = open_set.opened(OpenSet::orderOf(top));
        PathNode *p_node = entry.p_node;
        if (p_node->is_open && p_node->g + p_node->h == OpenSet::costOf(top)) {
            p_node->is_open = false;
            open_count--;
            p_current = p_node;
            return entry.cell;
        }
    }
    // Nothing open: the start is expanded again, which finds any cell that has come free since.
    p_current = grid.find(start);
    return start;
}

int PathFind::stop() {
    out_of_memory = true;
    open_set.release();
    open_count = 0;
    grid.release();
    return PATH_NOT_FOUND;
}

int PathFind::cycleOnce() {
    if (!ready) {
        LogManager::getInstance().writeLog(
            "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
        return PATH_NOT_FOUND;
    }
    // The ceiling's log line was written when the search stopped.
    if (out_of_memory) return PATH_NOT_FOUND;
    noticeWorldChanges();
    if (!started) {
        PathNode *p_start = grid.node(start);
        if (!p_start) return stop();
        p_start->g = 0;
        p_start->h = distance(start, end);
        if (!open(start, *p_start)) return stop();
        started = true;
    }

    PathNode *p_current = nullptr;
    coord_struct current = takeCurrent(p_current);
    p_current->is_closed = true;
    if (current == end) done = true;
    if (p_target && boxIntersectsBox(getWorldBox(p_object, positionOf(current)),
                                     getWorldBox(p_target, positionOf(end)))) {
        done = true;
        end = current;
    }
    if (done) return PATH_FOUND;
    if (!expand(current)) return stop();
    return open_count == 0 ? PATH_NOT_FOUND : PATH_SEARCHING;
}

bool PathFind::expand(coord_struct current) {
    // The boundary may have shrunk since the search was made; it never grows the grid.
    Box boundary = p_world->getBoundary();
    int max_x = std::min(columns, wholeCells(boundary.getHorizontal()));
    int max_y = std::min(rows, wholeCells(boundary.getVertical()));
    static const float STRAIGHT = distance(0, 0, 1, 0);
    static const float DIAGONAL = distance(0, 0, 1, 1);

    PathNode *nodes[9];
    unsigned blocked = 0;
    if (!grid.around(current, max_x, max_y, nodes, blocked)) return false;
    // Cell i of the 3x3 (row by row) is reached through a step of (i % 3 - 1, i / 3 - 1). A
    // diagonal squeezed between its two blocked side cells is not a way through.
    auto both = [blocked](int a, int b) { return (blocked >> a) & (blocked >> b) & 1u; };
    const unsigned squeezed = both(1, 3) << 0 | both(1, 5) << 2 | both(3, 7) << 6 | both(5, 7) << 8;
    unsigned ways = 0x1EFu & ~blocked & ~squeezed;

    const float current_g = nodes[4]->g;
    // In index order, as a scan of the rows would take them.
    while (ways != 0) {
        const int i = __builtin_ctz(ways);
        ways &= ways - 1;
        PathNode *p_n = nodes[i];
        if (!p_n || p_n->is_closed) continue;
        const int dx = i % 3 - 1, dy = i / 3 - 1;
        const bool diagonal = dx != 0 && dy != 0;
        float new_g = current_g + (diagonal ? DIAGONAL : STRAIGHT);
        if (p_n->is_open && new_g > p_n->g) continue;
        p_n->parent_dx = static_cast<signed char>(-dx);
        p_n->parent_dy = static_cast<signed char>(-dy);
        // An equal cost still takes the new route; its f and place in the queue stay as they were.
        if (p_n->is_open && new_g == p_n->g) continue;
        coord_struct neighbor = {current.x + dx, current.y + dy};
        // f is g + h, summed afresh each time as a float: the same value whenever it is asked.
        if (!p_n->is_open) p_n->h = distance(neighbor.x, neighbor.y, end.x, end.y);
        p_n->g = new_g;
        if (!open(neighbor, *p_n)) return false;
    }
    return true;
}

Path PathFind::getPath() const {
    Path path;
    if (!done) return path;
    std::vector<Vector> new_path;
    coord_struct coord = end;
    // Every parent chain leads back to the start; the checks only guard against a broken grid.
    int64_t limit = static_cast<int64_t>(rows) * columns;
    while (coord != start && limit-- > 0) {
        const PathNode *p_node = grid.find(coord);
        if (!p_node || (p_node->parent_dx == 0 && p_node->parent_dy == 0)) break;
        new_path.push_back(positionOf(coord));
        coord = {coord.x + p_node->parent_dx, coord.y + p_node->parent_dy};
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

std::size_t PathFind::getNodeMemory() const { return grid.getBytes(); }

float PathFind::distance(int x1, int y1, int x2, int y2) {
    // Squared in 64 bits: exact for any grid, and far-apart cells cannot overflow.
    std::int64_t dx = std::llabs(static_cast<std::int64_t>(x1) - x2);
    std::int64_t dy = std::llabs(static_cast<std::int64_t>(y1) - y2);
    std::uint64_t squared = static_cast<std::uint64_t>(dx) * dx + static_cast<std::uint64_t>(dy) * dy;
    // Below 2^24 the sum is exact as a float, and the float square root then equals the double one
    // rounded to float (rounding twice is harmless for square roots from double to float), at a
    // fraction of the cost: this runs for every cell a search opens.
    if (squared < (std::uint64_t(1) << 24)) return std::sqrt(static_cast<float>(squared));
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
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
