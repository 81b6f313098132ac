#include "DijkstraMap.h"

#include "LogManager.h"

#include <algorithm>  // std::min
#include <cmath>      // std::isfinite
#include <cstdint>    // std::uint32_t
#include <cstring>    // std::memcpy

namespace zk {

namespace {

const float UNREACHED = -1.0f;
// The eight neighbours, straight ones first so that ties go to a straight step.
const int DX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
const int DY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// The bits of a float that is not negative sort as the float does.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A radix heap: a priority queue for keys that never go below the last one taken, as Dijkstra's
// distances do. Each key sits in the bucket of the highest bit in which it differs from the last
// key taken, so taking the smallest touches few entries (about twice as fast here as a binary heap).
class RadixHeap {
  public:
    void push(std::uint32_t key, std::uint32_t value) { buckets[bucketOf(key)].push_back({key, value}); }

    bool pop(std::uint32_t &key, std::uint32_t &value) {
        if (buckets[0].empty()) {
            int i = 1;
            while (i < BUCKETS && buckets[i].empty()) i++;
            if (i == BUCKETS) return false;
            std::uint32_t lowest = buckets[i][0].first;
            for (const Entry &e : buckets[i]) lowest = std::min(lowest, e.first);
            last = lowest;
            for (const Entry &e : buckets[i]) buckets[bucketOf(e.first)].push_back(e);
            buckets[i].clear();
        }
        key = buckets[0].back().first;
        value = buckets[0].back().second;
        buckets[0].pop_back();
        return true;
    }

  private:
    using Entry = std::pair<std::uint32_t, std::uint32_t>;
    static constexpr int BUCKETS = 33;

    int bucketOf(std::uint32_t key) const {
        std::uint32_t differing = key ^ last;
        return differing == 0 ? 0 : 32 - __builtin_clz(differing);
    }

    std::vector<Entry> buckets[BUCKETS];
    std::uint32_t last = 0;
};

}  // namespace

DijkstraMap::DijkstraMap(const GridMap &map, float diagonal_cost, MoveRule rule)
    // A cost that is not a positive finite number allows no diagonal step at all.
    : map(map), diagonal_cost(diagonal_cost > 0 && std::isfinite(diagonal_cost) ? diagonal_cost : 0), rule(rule) {}

void DijkstraMap::compute(int x, int y) { compute(std::vector<std::pair<int, int>>{{x, y}}); }

void DijkstraMap::compute(const std::vector<std::pair<int, int>> &sources) {
    const int width = map.getWidth();
    const int height = map.getHeight();
    computed_width = width;
    computed_height = height;
    // Distances and walkability are kept with a border of unwalkable cells all round, so that
    // neighbours are found by adding an offset, with no test for the map's edge.
    stride = width + 2;
    const size_t padded = static_cast<size_t>(stride) * static_cast<size_t>(height + 2);
    distance.assign(padded, UNREACHED);
    toward.assign(padded, 0);
    walkable.assign(padded, 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) walkable[cellOf(x, y)] = map.isWalkable(x, y);
    }
    RadixHeap open;
    for (const std::pair<int, int> &source : sources) {
        if (!map.contains(source.first, source.second)) {
            LogManager::getInstance().writeLog("DijkstraMap::compute(): Warning! source (%d, %d) is outside the %d x %d map",
                                               source.first, source.second, width, height);
            continue;
        }
        std::uint32_t cell = static_cast<std::uint32_t>(cellOf(source.first, source.second));
        distance[cell] = 0;
        toward[cell] = cell;
        open.push(0, cell);
    }
    const int directions = diagonal_cost > 0 ? 8 : 4;
    int offsets[8];
    for (int d = 0; d < 8; d++) offsets[d] = DY[d] * stride + DX[d];
    float steps[8];
    for (int d = 0; d < 8; d++) steps[d] = d < 4 ? 1.0f : diagonal_cost;
    std::uint32_t key, cell;
    while (open.pop(key, cell)) {
        float here = floatOf(key);
        // A cell queued again with a shorter distance is taken by that key; this one is stale.
        if (here > distance[cell]) continue;
        for (int d = 0; d < directions; d++) {
            std::uint32_t next = static_cast<std::uint32_t>(static_cast<int>(cell) + offsets[d]);
            if (!walkable[next]) continue;
            if (d >= 4 && rule == MoveRule::NO_SQUEEZE && !walkable[cell + DX[d]] && !walkable[cell + DY[d] * stride])
                continue;
            float there = here + steps[d];
            // Huge costs add up past the largest float: such a way reaches nothing.
            if (!std::isfinite(there)) continue;
            float &known = distance[next];
            if (known >= 0 && known <= there) continue;
            known = there;
            toward[next] = cell;
            open.push(bitsOf(there), next);
        }
    }
}

bool DijkstraMap::holds(int x, int y) const {
    // A map resized since compute would be read with the wrong row length, past the distances.
    return !distance.empty() && map.getWidth() == computed_width && map.getHeight() == computed_height &&
           x >= 0 && y >= 0 && x < computed_width && y < computed_height;
}

float DijkstraMap::getDistance(int x, int y) const {
    if (!holds(x, y)) return UNREACHED;
    return distance[cellOf(x, y)];
}

bool DijkstraMap::stepDownhill(int x, int y, int &next_x, int &next_y) const {
    if (!holds(x, y)) return false;
    std::size_t cell = cellOf(x, y);
    if (distance[cell] < 0 || toward[cell] == cell) return false;
    next_x = static_cast<int>(toward[cell] % static_cast<std::uint32_t>(stride)) - 1;
    next_y = static_cast<int>(toward[cell] / static_cast<std::uint32_t>(stride)) - 1;
    return true;
}

bool DijkstraMap::stepUphill(int x, int y, int &next_x, int &next_y) const {
    float here = getDistance(x, y);
    if (here < 0) return false;
    const int directions = diagonal_cost > 0 ? 8 : 4;
    bool found = false;
    float best = here;
    for (int d = 0; d < directions; d++) {
        float there = getDistance(x + DX[d], y + DY[d]);
        if (there < 0) continue;
        if (d >= 4 && rule == MoveRule::NO_SQUEEZE && !map.isWalkable(x + DX[d], y) && !map.isWalkable(x, y + DY[d]))
            continue;
        if (there > best) {
            best = there;
            next_x = x + DX[d];
            next_y = y + DY[d];
            found = true;
        }
    }
    return found;
}

std::vector<std::pair<int, int>> DijkstraMap::pathFrom(int x, int y) const {
    std::vector<std::pair<int, int>> path;
    int nx, ny;
    // Each step leads to a cell whose distance was settled earlier, so the walk ends at a source;
    // the bound is a guard, not a limit.
    size_t limit = distance.size();
    while (path.size() < limit && stepDownhill(x, y, nx, ny)) {
        path.emplace_back(nx, ny);
        x = nx;
        y = ny;
    }
    return path;
}

}  // namespace zk
