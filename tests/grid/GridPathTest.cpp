/*
 * Holds findPath against a slow, simple search written separately, on random maps of many sizes
 * and with three diagonal costs. Several cheapest paths can exist, so the cells are not compared:
 * the test walks the path found, checks that each step is legal and compares the total cost. A
 * second test covers small maps made by hand, where the ends are outside, equal or cut off.
 */
#include "GridPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

namespace {

// A plain transcription of the move rule as Dijkstra's search: the cost of the cheapest way, or -1.
float referenceCost(const zk::GridMap &map, int fx, int fy, int tx, int ty, float diagonal) {
    const int w = map.getWidth();
    std::vector<float> best(static_cast<size_t>(w * map.getHeight()), -1);
    using Item = std::pair<float, int>;
    // std::greater puts the cheapest item on top; the default order would give the dearest.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    best[static_cast<size_t>(fy * w + fx)] = 0;
    open.push({0, fy * w + fx});
    while (!open.empty()) {
        Item item = open.top();
        open.pop();
        // The queue cannot lower a cost already in it, so a cell that got cheaper is pushed again
        // and its older, dearer item is dropped here.
        if (item.first > best[static_cast<size_t>(item.second)]) continue;
        // Undoes y * w + x: with w = 10, cell 23 is x = 3, y = 2.
        int x = item.second % w, y = item.second / w;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                if (dx == 0 && dy == 0) continue;
                bool diag = dx != 0 && dy != 0;
                if (diag && diagonal <= 0) continue;
                // Comes before best is indexed, so the search relies on isWalkable being false
                // outside the map.
                if (!map.isWalkable(x + dx, y + dy)) continue;
                // A diagonal step needs one of the two cells beside it open; both closed would
                // mean squeezing through a corner.
                if (diag && !map.isWalkable(x + dx, y) && !map.isWalkable(x, y + dy)) continue;
                float cost = item.first + (diag ? diagonal : 1.0f);
                float &known = best[static_cast<size_t>((y + dy) * w + x + dx)];
                // -1 marks a cell not reached yet, so it must not count as a lower cost.
                if (known >= 0 && known <= cost) continue;
                known = cost;
                open.push({cost, (y + dy) * w + x + dx});
            }
        }
    }
    return best[static_cast<size_t>(ty * w + tx)];
}

}  // namespace

TEST(GridPath, FindsAShortestPathByTheMoveRule) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 150; trial++) {
        // Sizes run from 2 x 2 to 61 x 41.
        int width = 2 + static_cast<int>(rng() % 60), height = 2 + static_cast<int>(rng() % 40);
        zk::GridMap map(width, height);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                // About 70 cells in 100 are open, and the start and goal picked below may fall on
                // closed ones.
                bool open = rng() % 100 >= 30;
                map.setProperties(x, y, open, open);
            }
        }
        int fx = static_cast<int>(rng() % static_cast<unsigned>(width)), fy = static_cast<int>(rng() % static_cast<unsigned>(height));
        int tx = static_cast<int>(rng() % static_cast<unsigned>(width)), ty = static_cast<int>(rng() % static_cast<unsigned>(height));
        // Takes turns between no diagonals, the library's cost, and diagonals as cheap as straight
        // steps.
        float diagonal = trial % 3 == 0 ? 0.0f : (trial % 3 == 1 ? zk::GRID_DIAGONAL_COST : 1.0f);
        std::vector<std::pair<int, int>> path;
        int result = zk::findPath(map, fx, fy, tx, ty, path, diagonal);
        float expected = referenceCost(map, fx, fy, tx, ty, diagonal);
        if (expected < 0) {
            EXPECT_EQ(-1, result);
            EXPECT_TRUE(path.empty());
            continue;
        }
        ASSERT_EQ(0, result) << "trial " << trial;
        // The path is a chain of legal steps from the start to the goal costing what the reference does.
        float cost = 0;
        int x = fx, y = fy;
        // The path leaves out the start: its first cell must already be one step away from it.
        for (const std::pair<int, int> &cell : path) {
            int dx = cell.first - x, dy = cell.second - y;
            ASSERT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy));
            ASSERT_TRUE(map.isWalkable(cell.first, cell.second));
            bool diag = dx && dy;
            if (diag) ASSERT_TRUE(map.isWalkable(x + dx, y) || map.isWalkable(x, y + dy)) << "squeezed";
            cost += diag ? diagonal : 1.0f;
            x = cell.first;
            y = cell.second;
        }
        EXPECT_EQ(tx, x);
        EXPECT_EQ(ty, y);
        // Float costs added in another order may round differently, hence the tolerance.
        EXPECT_NEAR(expected, cost, 1e-3) << "trial " << trial;
    }
}

TEST(GridPath, EndsOutsideTheMapOrWalledOffFail) {
    zk::GridMap map(5, 5);
    map.clear(true, true);
    // Starts with a stray cell, to show that a failed search empties the path.
    std::vector<std::pair<int, int>> path{{9, 9}};
    EXPECT_EQ(-1, zk::findPath(map, 0, 0, 7, 0, path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(0, zk::findPath(map, 2, 2, 2, 2, path));
    EXPECT_TRUE(path.empty());
    // A diagonal wall with no side step open cannot be squeezed through.
    map.setWalkable(1, 0, false);
    map.setWalkable(0, 1, false);
    // From the corner (0, 0) the one open neighbour is (1, 1), and both cells beside that step are
    // now walls.
    EXPECT_EQ(-1, zk::findPath(map, 0, 0, 4, 4, path));
    map.setWalkable(1, 0, true);
    ASSERT_EQ(0, zk::findPath(map, 0, 0, 4, 4, path));
    EXPECT_EQ((std::pair<int, int>{4, 4}), path.back());
    // Four diagonal steps, (1, 1) to (4, 4); the one side cell opened again is enough for the
    // first.
    EXPECT_EQ(4u, path.size());
}
