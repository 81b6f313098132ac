#include "GridPath.h"

#include "LogManager.h"

#include <algorithm>   // std::push_heap, std::pop_heap, std::min, std::max, std::reverse
#include <cmath>       // std::isfinite
#include <cstdint>     // std::uint32_t
#include <cstdlib>     // std::abs
#include <cstring>     // std::memcpy
#include <functional>  // std::greater

namespace zk {

namespace {

const int DX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
const int DY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// The cost of the cheapest way between two cells on an open grid: never more than the real
// path, so the first path taken to the goal is a shortest one.
float octile(int dx, int dy, float diagonal) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (diagonal <= 0) return static_cast<float>(dx + dy);
    int low = std::min(dx, dy), high = std::max(dx, dy);
    // Diagonals cheaper than straight steps zigzag: every step gains at most one cell on the
    // longer axis.
    if (diagonal < 1) return diagonal * static_cast<float>(high);
    float step = std::min(diagonal, 2.0f);
    return static_cast<float>(high - low) + step * static_cast<float>(low);
}

unsigned long long keyOf(float f, std::uint32_t cell) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (static_cast<unsigned long long>(bits) << 32) | cell;
}

}  // namespace

int findPath(const GridMap &map, int from_x, int from_y, int to_x, int to_y, std::vector<std::pair<int, int>> &path,
             float diagonal_cost, MoveRule rule) {
    path.clear();
    if (!map.contains(from_x, from_y) || !map.contains(to_x, to_y)) {
        LogManager::getInstance().writeLog("findPath(): Warning! (%d, %d) to (%d, %d) leaves the %d x %d map", from_x,
                                           from_y, to_x, to_y, map.getWidth(), map.getHeight());
        return -1;
    }
    if (from_x == to_x && from_y == to_y) return 0;
    if (!map.isWalkable(to_x, to_y)) return -1;
    if (!(diagonal_cost > 0) || !std::isfinite(diagonal_cost)) diagonal_cost = 0;
    const int width = map.getWidth();
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(map.getHeight());
    // Each search keeps its own buffers, so that searches on different maps never meet.
    std::vector<float> cost(cells, -1.0f);
    std::vector<std::uint32_t> came_from(cells, 0);
    std::vector<unsigned char> closed(cells, 0);
    std::vector<unsigned long long> open;
    const std::uint32_t start = static_cast<std::uint32_t>(from_y * width + from_x);
    const std::uint32_t goal = static_cast<std::uint32_t>(to_y * width + to_x);
    cost[start] = 0;
    open.push_back(keyOf(octile(to_x - from_x, to_y - from_y, diagonal_cost), start));
    const int directions = diagonal_cost > 0 ? 8 : 4;
    bool reached = false;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<unsigned long long>());
        std::uint32_t cell = static_cast<std::uint32_t>(open.back());
        open.pop_back();
        if (closed[cell]) continue;
        closed[cell] = 1;
        if (cell == goal) {
            reached = true;
            break;
        }
        int cx = static_cast<int>(cell % static_cast<std::uint32_t>(width));
        int cy = static_cast<int>(cell / static_cast<std::uint32_t>(width));
        for (int d = 0; d < directions; d++) {
            int nx = cx + DX[d], ny = cy + DY[d];
            if (!map.isWalkable(nx, ny)) continue;
            // A diagonal squeezed between its two blocked side cells is not a way through.
            if (d >= 4 && rule == MoveRule::NO_SQUEEZE && !map.isWalkable(cx + DX[d], cy) &&
                !map.isWalkable(cx, cy + DY[d]))
                continue;
            std::uint32_t next = static_cast<std::uint32_t>(ny * width + nx);
            if (closed[next]) continue;
            float g = cost[cell] + (d < 4 ? 1.0f : diagonal_cost);
            // Huge costs add up past the largest float: such a way reaches nothing.
            if (!std::isfinite(g)) continue;
            if (cost[next] >= 0 && cost[next] <= g) continue;
            cost[next] = g;
            came_from[next] = cell;
            open.push_back(keyOf(g + octile(to_x - nx, to_y - ny, diagonal_cost), next));
            std::push_heap(open.begin(), open.end(), std::greater<unsigned long long>());
        }
    }
    if (!reached) return -1;
    for (std::uint32_t cell = goal; cell != start; cell = came_from[cell]) {
        path.emplace_back(static_cast<int>(cell % static_cast<std::uint32_t>(width)),
                          static_cast<int>(cell / static_cast<std::uint32_t>(width)));
    }
    std::reverse(path.begin(), path.end());
    return 0;
}

}  // namespace zk
