// Every call of the grid toolkit and the console with fuzzed arguments: any int, any float (NaN and
// the infinities included), maps changed under their Dijkstra maps. Nothing may overflow, read out of
// bounds or take time beyond the sizes involved, and a Dijkstra map's path from a cell must end at a
// source and cost exactly the cell's distance.

#include "BspTree.h"
#include "CaveGenerator.h"
#include "Console.h"
#include "DijkstraMap.h"
#include "DungeonGenerator.h"
#include "Fov.h"
#include "FuzzSupport.h"
#include "GridMap.h"
#include "GridPath.h"
#include "LineIterator.h"
#include "Noise.h"
#include "Random.h"

#include <cmath>  // std::isfinite
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes values from the fuzzer's bytes, zero once they run out.
class Input {
  public:
    // Keeps the pointer without copying, so the bytes must outlive this object.
    Input(const uint8_t *data, size_t size) : data(data), size(size) {}
    bool empty() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    // The next four bytes as an int or a float: every bit pattern, the extremes and NaNs included.
    template <class T>
    T bitsAs() {
        // The first byte becomes the highest: 0, 0, 1, 0 read as an int give 256. T must be four
        // bytes wide; memcpy copies the bits without breaking the aliasing rules.
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) v = (v << 8) | byte();
        T result;
        std::memcpy(&result, &v, sizeof result);
        return result;
    }
    int anyInt() { return bitsAs<int>(); }
    // Mostly small numbers near the map, now and then anything an int holds.
    int coordinate(int size) {
        // One byte in eight asks for any int; otherwise the next byte gives -2 to size + 1, two
        // cells past each edge. With size 10, byte 13 gives 13 % 14 - 2 = 11. Once the input has
        // run out the result is 0.
        return byte() % 8 == 0 ? anyInt() : static_cast<int>(byte()) % (size + 4) - 2;
    }
    float anyFloat() { return bitsAs<float>(); }
    std::string text(size_t longest) {
        // The first byte sets the length, from 0 to longest. The text ends early with the input,
        // so it isn't padded with zero bytes.
        size_t length = byte() % (longest + 1);
        std::string out;
        while (out.size() < length && !empty()) out += static_cast<char>(byte());
        return out;
    }

  private:
    const uint8_t *data;
    size_t size;
    // Never passes size, because byte() moves it only while bytes remain.
    size_t pos = 0;
};

// Walks the path of every reached cell and adds up its cost again. The map must be as it was at
// compute(), and diagonal must be the cost the Dijkstra map really uses, not the raw fuzzed one.
void checkDijkstra(const zk::GridMap &map, const zk::DijkstraMap &dijkstra, float diagonal) {
    for (int y = 0; y < map.getHeight(); y++) {
        for (int x = 0; x < map.getWidth(); x++) {
            float distance = dijkstra.getDistance(x, y);
            // A negative distance marks a cell that was not reached, so there is no path to check.
            if (distance < 0) continue;
            // pathFrom() leaves out the starting cell, so it is put in front. For a source the
            // path is empty, and the cell itself must then have distance 0.
            std::vector<std::pair<int, int>> cells = {{x, y}};
            std::vector<std::pair<int, int>> path = dijkstra.pathFrom(x, y);
            cells.insert(cells.end(), path.begin(), path.end());
            zkfuzz::check(dijkstra.getDistance(cells.back().first, cells.back().second) == 0,
                          "a path ends at a cell that is not a source");
            float cost = 0;
            // Adds from the source outward, the way the distances grew. Float sums depend on their
            // order, and the comparison below is exact, so adding from the other end could fail on
            // rounding alone.
            for (size_t i = cells.size() - 1; i > 0; i--) {
                // Two neighbouring cells in the same row or column are one straight step apart,
                // which costs 1.
                bool straight =
                    cells[i].first == cells[i - 1].first || cells[i].second == cells[i - 1].second;
                cost += straight ? 1.0f : diagonal;
            }
            zkfuzz::check(cost == distance, "a path costs other than its distance");
        }
    }
}

void fuzzGrid(Input &in) {
    // Sizes stay between 1 and 40 by 30, because checkDijkstra() follows a path from every reached
    // cell.
    const int width = 1 + in.byte() % 40, height = 1 + in.byte() % 30;
    zk::GridMap map(width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // Two byte values in three open a cell. When the input runs out, the remaining cells
            // read 0 and become closed.
            bool open = in.byte() % 3 != 0;
            map.setProperties(x, y, open, open);
        }
    }
    const float diagonal = in.anyFloat();
    const zk::MoveRule rule = in.byte() % 2 ? zk::MoveRule::NO_SQUEEZE : zk::MoveRule::ANY_DIAGONAL;
    zk::DijkstraMap dijkstra(map, diagonal, rule);
    std::vector<std::pair<int, int>> sources;
    // Zero to three sources, some of them possibly outside the map or on closed cells.
    for (int i = in.byte() % 4; i > 0; i--) sources.emplace_back(in.coordinate(width), in.coordinate(height));
    dijkstra.compute(sources);
    // The cost the map steps diagonally with, as the constructor takes it.
    float taken = diagonal > 0 && std::isfinite(diagonal) ? diagonal : 0;
    // NaN, the infinities, zero and negative costs all turn into 0 in taken, so for them the
    // checker counts a diagonal step as free.
    checkDijkstra(map, dijkstra, taken);
    int nx, ny;
    for (int i = 0; i < 4; i++) {
        int x = in.coordinate(width), y = in.coordinate(height);
        // These results are dropped: for cells that may lie outside the map, the calls only have
        // to return without crashing or hanging.
        dijkstra.getDistance(x, y);
        dijkstra.stepDownhill(x, y, nx, ny);
        dijkstra.stepUphill(x, y, nx, ny);
        dijkstra.pathFrom(x, y);
        std::vector<std::pair<int, int>> path;
        zk::findPath(map, x, y, in.coordinate(width), in.coordinate(height), path, diagonal, rule);
    }
    // The map changes size under its Dijkstra map: it must read as reached nowhere.
    map = zk::GridMap(1 + in.byte() % 60, 1 + in.byte() % 60);
    // Opens every cell, so the new map differs from the old one in more than its size.
    map.clear(true, true);
    // The new size may happen to equal the old one. Distances may then still be read, so the check
    // below applies only when a side has changed.
    const bool resized = map.getWidth() != width || map.getHeight() != height;
    for (int i = 0; i < 4; i++) {
        int x = in.coordinate(map.getWidth()), y = in.coordinate(map.getHeight());
        zkfuzz::check(!resized || dijkstra.getDistance(x, y) < 0, "a resized map still reads distances");
        dijkstra.stepDownhill(x, y, nx, ny);
        dijkstra.pathFrom(x, y);
    }
    // The radius is any int, negative and huge ones included, and the start may lie outside the
    // map.
    zk::computeFov(map, in.coordinate(map.getWidth()), in.coordinate(map.getHeight()), in.anyInt(),
                   in.byte() % 2,
                   in.byte() % 2 ? zk::FovAlgorithm::RAYCAST : zk::FovAlgorithm::SYMMETRIC_SHADOWCAST);
}

void fuzzNumbers(Input &in) {
    zk::LineIterator line(in.anyInt(), in.anyInt(), in.anyInt(), in.anyInt());
    int x, y;
    // The ends can be billions of cells apart, so the walk stops after 64 cells to keep each run
    // short.
    for (int i = 0; i < 64 && line.next(x, y); i++) {
    }
    zk::Noise noise(in.byte());
    float v = noise.get(in.anyFloat(), in.anyFloat());
    // Fails for NaN as well, since every comparison with NaN is false.
    zkfuzz::check(v >= -1 && v <= 1, "noise out of [-1, 1]");
    v = noise.getFbm(in.anyFloat(), in.anyFloat(), in.anyInt(), in.anyFloat(), in.anyFloat());
    zkfuzz::check(v >= -1 && v <= 1, "fractal noise out of [-1, 1]");
    zk::Random random(in.byte());
    // The corner and the size may be negative or near the limits of int, where careless sums would
    // overflow.
    zk::BspTree tree(zk::GridRect{in.anyInt(), in.anyInt(), in.anyInt(), in.anyInt()});
    // The remainder keeps this argument between 0 and 9, while the two after it may be any int.
    tree.split(random, in.byte() % 10, in.anyInt(), in.anyInt());
    zk::GridMap map(1 + in.byte() % 50, 1 + in.byte() % 40);
    // Both generators run on one map and draw from one random generator, so the cave also depends
    // on how many numbers the dungeon used.
    zk::generateDungeon(map, random, in.anyInt(), in.anyInt());
    zk::generateCave(map, random, in.anyFloat(), in.anyInt());
}

// Plays a sequence of drawing calls on one small console, so each call meets the cells that
// earlier ones left.
void fuzzConsole(Input &in) {
    zk::Console console(1 + in.byte() % 40, 1 + in.byte() % 20);
    const zk::Rgb fg{1, 2, 3}, bg{4, 5, 6};
    // Ends for every input, because each round takes at least the byte that picks the call.
    while (!in.empty()) {
        switch (in.byte() % 6) {
            case 0:
                console.print(in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                              in.text(40), fg);
                break;
            case 1:
                console.printRect(in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                                  in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                                  in.text(80), fg);
                break;
            case 2:
                console.drawFrame(in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                                  in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                                  in.text(20), fg);
                break;
            case 3:
                // The mask keeps 21 bits, so the character is never negative but may lie above
                // 0x10FFFF, the last Unicode code point: -1 becomes 0x1FFFFF.
                console.fill(in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                             in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                             in.anyInt() & 0x1FFFFF, fg, bg);
                break;
            case 4: {
                // Either side may be 0, so printing into an empty console and blitting from one
                // are tried too.
                zk::Console other(in.byte() % 10, in.byte() % 10);
                other.print(0, 0, in.text(10), fg);
                console.blit(other, in.coordinate(console.getWidth()), in.coordinate(console.getHeight()));
                break;
            }
            default:
                console.put(in.coordinate(console.getWidth()), in.coordinate(console.getHeight()),
                            in.anyInt() & 0x1FFFFF, fg, bg);
                break;
        }
    }
    // Turns whatever the calls left in the cells into text, odd characters included; the result
    // itself is not checked.
    console.text();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    zkfuzz::quietLog(0);
    return 0;
}

// The first byte picks the group of calls and the rest feeds it: 0, 3 and 6 all lead to the grid.
// Changing the order or number of cases gives saved inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    switch (in.byte() % 3) {
        case 0: fuzzGrid(in); break;
        case 1: fuzzNumbers(in); break;
        default: fuzzConsole(in); break;
    }
    return 0;
}
