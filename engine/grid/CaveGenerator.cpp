#include "CaveGenerator.h"

#include <algorithm>  // std::min
#include <vector>

namespace zk {

namespace {

int wallNeighbours(const std::vector<unsigned char> &wall, int width, int height, int x, int y) {
    int count = 0;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) continue;
            int nx = x + dx, ny = y + dy;
            // Beyond the edge counts as wall, so caves close at the map's edge.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || wall[static_cast<size_t>(ny * width + nx)]) count++;
        }
    }
    return count;
}

// Fills every open region but the largest; returns the cells left open.
int keepLargestRegion(std::vector<unsigned char> &wall, int width, int height) {
    std::vector<int> region(wall.size(), -1);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (size_t start = 0; start < wall.size(); start++) {
        if (wall[start] || region[start] >= 0) continue;
        int id = static_cast<int>(sizes.size());
        int size = 0;
        region[start] = id;
        stack.push_back(static_cast<int>(start));
        while (!stack.empty()) {
            int cell = stack.back();
            stack.pop_back();
            size++;
            int x = cell % width, y = cell / width;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; d++) {
                int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                size_t next = static_cast<size_t>(ny * width + nx);
                if (wall[next] || region[next] >= 0) continue;
                region[next] = id;
                stack.push_back(static_cast<int>(next));
            }
        }
        sizes.push_back(size);
    }
    int largest = -1;
    for (size_t i = 0; i < sizes.size(); i++) {
        if (largest < 0 || sizes[i] > sizes[static_cast<size_t>(largest)]) largest = static_cast<int>(i);
    }
    for (size_t i = 0; i < wall.size(); i++) {
        if (!wall[i] && region[i] != largest) wall[i] = 1;
    }
    return largest < 0 ? 0 : sizes[static_cast<size_t>(largest)];
}

}  // namespace

int generateCave(GridMap &map, Random &random, double wall_chance, int smoothing_steps) {
    const int width = map.getWidth(), height = map.getHeight();
    std::vector<unsigned char> wall(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
    for (int y = 1; y < height - 1; y++) {
        for (int x = 1; x < width - 1; x++) wall[static_cast<size_t>(y * width + x)] = random.getBool(wall_chance);
    }
    std::vector<unsigned char> next(wall.size());
    // A cave settles in a few passes; what could still change past a hundred (a cell blinking on
    // and off) is not worth time that a number from outside could make endless.
    smoothing_steps = std::min(smoothing_steps, 100);
    for (int step = 0; step < smoothing_steps; step++) {
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                size_t i = static_cast<size_t>(y * width + x);
                bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                int walls = wallNeighbours(wall, width, height, x, y);
                next[i] = edge || walls >= 5 ? 1 : (walls <= 3 ? 0 : wall[i]);
            }
        }
        // Once a pass changes nothing no later one will: the work is bounded by the map, not by
        // the number of passes asked for.
        bool settled = wall == next;
        wall.swap(next);
        if (settled) break;
    }
    int open = keepLargestRegion(wall, width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            bool floor = !wall[static_cast<size_t>(y * width + x)];
            map.setProperties(x, y, floor, floor);
        }
    }
    return open;
}

}  // namespace zk
