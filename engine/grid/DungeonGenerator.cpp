#include "DungeonGenerator.h"

#include "BspTree.h"
#include "LogManager.h"

#include <algorithm>  // std::min, std::max

namespace zk {

namespace {

void dig(GridMap &map, int x, int y) { map.setProperties(x, y, true, true); }

void digRoom(GridMap &map, const GridRect &room) {
    for (int y = room.y; y < room.y + room.height; y++) {
        for (int x = room.x; x < room.x + room.width; x++) dig(map, x, y);
    }
}

void digRow(GridMap &map, int x0, int x1, int y) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++) dig(map, x, y);
}

void digColumn(GridMap &map, int y0, int y1, int x) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++) dig(map, x, y);
}

// An L-shaped corridor between two cells, which way it bends chosen by random.
void digCorridor(GridMap &map, Random &random, int x0, int y0, int x1, int y1) {
    if (random.getBool()) {
        digRow(map, x0, x1, y0);
        digColumn(map, y0, y1, x1);
    } else {
        digColumn(map, y0, y1, x0);
        digRow(map, x0, x1, y1);
    }
}

// The room of a subtree nearest to a cell, so that corridors between the halves stay short.
int nearestRoom(const BspTree &tree, int node, const std::vector<int> &room_of_node,
                const std::vector<GridRect> &rooms, int x, int y) {
    int best = -1;
    long long best_distance = 0;
    std::vector<int> stack{node};
    while (!stack.empty()) {
        int index = stack.back();
        stack.pop_back();
        const BspTree::Node &n = tree.getNodes()[static_cast<size_t>(index)];
        if (!n.isLeaf()) {
            stack.push_back(n.second);
            stack.push_back(n.first);
            continue;
        }
        int room = room_of_node[static_cast<size_t>(index)];
        if (room < 0) continue;
        const GridRect &r = rooms[static_cast<size_t>(room)];
        long long dx = r.centerX() - x, dy = r.centerY() - y;
        long long distance = dx * dx + dy * dy;
        if (best < 0 || distance < best_distance) {
            best = room;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

std::vector<GridRect> generateDungeon(GridMap &map, Random &random, int max_depth, int min_room_size) {
    std::vector<GridRect> rooms;
    map.clear(false, false);
    if (min_room_size < 1) min_room_size = 1;
    if (max_depth < 0) max_depth = 0;
    // A leaf keeps one wall on its right and bottom, so rooms of neighbouring leaves never touch.
    const long long min_leaf = static_cast<long long>(min_room_size) + 1;
    GridRect inside{1, 1, map.getWidth() - 2, map.getHeight() - 2};
    if (inside.width < min_leaf || inside.height < min_leaf) {
        LogManager::getInstance().writeLog("generateDungeon(): Warning! a %d x %d map holds no room of %d x %d",
                                           map.getWidth(), map.getHeight(), min_room_size, min_room_size);
        return rooms;
    }
    BspTree tree(inside);
    // Past the check the leaf fits the map, so it is an int again.
    tree.split(random, max_depth, static_cast<int>(min_leaf), static_cast<int>(min_leaf));
    const std::vector<BspTree::Node> &nodes = tree.getNodes();
    std::vector<int> room_of_node(nodes.size(), -1);
    for (int leaf : tree.getLeaves()) {
        const GridRect &a = nodes[static_cast<size_t>(leaf)].area;
        GridRect room;
        room.width = random.getInt(min_room_size, a.width - 1);
        room.height = random.getInt(min_room_size, a.height - 1);
        room.x = a.x + random.getInt(0, a.width - 1 - room.width);
        room.y = a.y + random.getInt(0, a.height - 1 - room.height);
        room_of_node[static_cast<size_t>(leaf)] = static_cast<int>(rooms.size());
        rooms.push_back(room);
        digRoom(map, room);
    }
    // Every split is bridged once, between the rooms of its halves nearest the cut; a tree so
    // bridged joins every room to every other.
    for (size_t i = 0; i < nodes.size(); i++) {
        const BspTree::Node &node = nodes[i];
        if (node.isLeaf()) continue;
        const GridRect &cut = nodes[static_cast<size_t>(node.second)].area;
        int a = nearestRoom(tree, node.first, room_of_node, rooms, cut.x, cut.y);
        int b = nearestRoom(tree, node.second, room_of_node, rooms, cut.x, cut.y);
        if (a < 0 || b < 0) continue;
        const GridRect &ra = rooms[static_cast<size_t>(a)];
        const GridRect &rb = rooms[static_cast<size_t>(b)];
        digCorridor(map, random, ra.centerX(), ra.centerY(), rb.centerX(), rb.centerY());
    }
    return rooms;
}

}  // namespace zk
