#include "DijkstraMap.h"

#include "LogManager.h"

#include <algorithm>  // std::push_heap, std::pop_heap
#include <cstdint>    // std::uint32_t
#include <cstring>    // std::memcpy
#include <functional>  // std::greater

namespace zk {

namespace {

const float UNREACHED = -1.0f;
// The eight neighbours, straight ones first so that ties go to a straight step.
const int DX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
const int DY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// A distance that is not negative in the high half, the cell in the low half: the smallest key is
// the nearest cell, and a plain integer heap orders them.
unsigned long long keyOf(float distance, std::uint32_t cell) {
    std::uint32_t bits;
    std::memcpy(&bits, &distance, sizeof bits);
    return (static_cast<unsigned long long>(bits) << 32) | cell;
}

float distanceOf(unsigned long long key) {
    std::uint32_t bits = static_cast<std::uint32_t>(key >> 32);
    float distance;
    std::memcpy(&distance, &bits, sizeof distance);
    return distance;
}

}  // namespace

DijkstraMap::DijkstraMap(const GridMap &map, float diagonal_cost)
    : map(map), diagonal_cost(diagonal_cost < 0 ? 0 : diagonal_cost) {}

void DijkstraMap::compute(int x, int y) { compute(std::vector<std::pair<int, int>>{{x, y}}); }

void DijkstraMap::compute(const std::vector<std::pair<int, int>> &sources) {
    const int width = map.getWidth();
    const int height = map.getHeight();
    distance.assign(static_cast<size_t>(width) * static_cast<size_t>(height), UNREACHED);
    heap.clear();
    for (const std::pair<int, int> &source : sources) {
        if (!map.contains(source.first, source.second)) {
            LogManager::getInstance().writeLog("DijkstraMap::compute(): Warning! source (%d, %d) is outside the %d x %d map",
                                               source.first, source.second, width, height);
            continue;
        }
        std::uint32_t cell = static_cast<std::uint32_t>(source.second * width + source.first);
        distance[cell] = 0;
        heap.push_back(keyOf(0, cell));
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<unsigned long long>());
    const int directions = diagonal_cost > 0 ? 8 : 4;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<unsigned long long>());
        unsigned long long key = heap.back();
        heap.pop_back();
        std::uint32_t cell = static_cast<std::uint32_t>(key);
        float here = distanceOf(key);
        // A cell queued again with a shorter distance is taken by that key; this one is stale.
        if (here > distance[cell]) continue;
        int cx = static_cast<int>(cell % static_cast<std::uint32_t>(width));
        int cy = static_cast<int>(cell / static_cast<std::uint32_t>(width));
        for (int d = 0; d < directions; d++) {
            int nx = cx + DX[d], ny = cy + DY[d];
            if (!map.isWalkable(nx, ny)) continue;
            float there = here + (d < 4 ? 1.0f : diagonal_cost);
            std::uint32_t next = static_cast<std::uint32_t>(ny * width + nx);
            float &known = distance[next];
            if (known != UNREACHED && known <= there) continue;
            known = there;
            heap.push_back(keyOf(there, next));
            std::push_heap(heap.begin(), heap.end(), std::greater<unsigned long long>());
        }
    }
    // The heap's room is kept for the next computation; its contents are not.
    heap.clear();
}

float DijkstraMap::getDistance(int x, int y) const {
    if (!map.contains(x, y) || distance.empty()) return UNREACHED;
    return distance[static_cast<size_t>(y) * static_cast<size_t>(map.getWidth()) + x];
}

bool DijkstraMap::step(int x, int y, bool downhill, int &next_x, int &next_y) const {
    float here = getDistance(x, y);
    if (here < 0) return false;
    const int directions = diagonal_cost > 0 ? 8 : 4;
    bool found = false;
    float best = here;
    for (int d = 0; d < directions; d++) {
        float there = getDistance(x + DX[d], y + DY[d]);
        if (there < 0) continue;
        if (downhill ? there < best : there > best) {
            best = there;
            next_x = x + DX[d];
            next_y = y + DY[d];
            found = true;
        }
    }
    return found;
}

bool DijkstraMap::stepDownhill(int x, int y, int &next_x, int &next_y) const {
    return step(x, y, true, next_x, next_y);
}

bool DijkstraMap::stepUphill(int x, int y, int &next_x, int &next_y) const {
    return step(x, y, false, next_x, next_y);
}

std::vector<std::pair<int, int>> DijkstraMap::pathFrom(int x, int y) const {
    std::vector<std::pair<int, int>> path;
    int nx, ny;
    // Each step lowers the distance, so the walk ends; the bound is a guard, not a limit.
    size_t limit = distance.size();
    while (path.size() < limit && stepDownhill(x, y, nx, ny)) {
        path.emplace_back(nx, ny);
        x = nx;
        y = ny;
    }
    return path;
}

}  // namespace zk
