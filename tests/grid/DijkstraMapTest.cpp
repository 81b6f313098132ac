/*
 * Checks distance maps on grids in two ways: against libtcod on random maps, and against small
 * maps whose distances can be worked out by hand. A straight step costs 1 and a diagonal step the
 * cost given to the constructor; -1 stands for a cell that is a wall, off the map or not reached.
 * Distances exist once compute has run, and the downhill, uphill and path queries read them, so
 * each test computes before it asks for a way. The random tests use fixed seeds, so a failing
 * trial number can be run again.
 */
#include "DijkstraMap.h"
#include "GridPath.h"

#include <gtest/gtest.h>
#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

TEST(DijkstraMap, DistancesAgreeWithLibtcodFromOneRoot) {
    std::mt19937 rng(31);
    // Taken in turn by trial number, so each cost gets 20 of the 80 trials. At 2.5 a diagonal is
    // dearer than the two straight steps around it, and at 0 it is free.
    const float diagonals[] = {1.41f, 1.0f, 2.5f, 0.0f};
    for (int trial = 0; trial < 80; trial++) {
        int width = 1 + static_cast<int>(rng() % 70), height = 1 + static_cast<int>(rng() % 45);
        double density = (rng() % 60) / 100.0;
        float diagonal = diagonals[trial % 4];
        zk::GridMap map(width, height);
        TCOD_Map *tcod = TCOD_map_new(width, height);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                bool open = (rng() % 1000) / 1000.0 >= density;
                map.setProperties(x, y, open, open);
                TCOD_map_set_properties(tcod, x, y, open, open);
            }
        }
        // The root is not forced open, so it can land on a wall; the two libraries have to agree
        // on that case too.
        int rx = static_cast<int>(rng() % static_cast<unsigned>(width));
        int ry = static_cast<int>(rng() % static_cast<unsigned>(height));
        zk::DijkstraMap ours(map, diagonal);
        ours.compute(rx, ry);
        TCOD_Dijkstra *theirs = TCOD_dijkstra_new(tcod, diagonal);
        TCOD_dijkstra_compute(theirs, rx, ry);
        int differing = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                float a = ours.getDistance(x, y), b = TCOD_dijkstra_get_distance(theirs, x, y);
                // Both must call the cell unreached or both reached. The tolerance grows with the
                // distance: 0.001 up to a distance of 1, 0.05 at 50, since rounding adds up along
                // a path.
                bool same = (a < 0) == (b < 0) && std::fabs(a - b) <= 1e-3f * std::fmax(1.0f, std::fabs(b));
                // The counter rises for a differing cell alone, because && stops early on equal
                // ones. The first three are printed and the rest still counted, which keeps a
                // badly wrong map from flooding the output.
                if (!same && differing++ < 3) ADD_FAILURE() << "trial " << trial << " cell " << x << "," << y << ": " << a << " vs " << b;
            }
        }
        EXPECT_EQ(0, differing);
        TCOD_dijkstra_delete(theirs);
        TCOD_map_delete(tcod);
    }
}

TEST(DijkstraMap, SeveralSourcesAndStepsDownAndUphill) {
    // A corridor 9 cells long with a wall in the middle row but for a gap.
    zk::GridMap map(9, 3);
    map.clear(true, true);
    for (int x = 0; x < 9; x++) map.setProperties(x, 1, false, false);
    // The gap at (4, 1) is the one link between the top and bottom rows, so distances below it all
    // pass through 4.5.
    map.setProperties(4, 1, true, true);
    zk::DijkstraMap dijkstra(map, 1.5f);
    dijkstra.compute({{0, 0}, {8, 0}});
    EXPECT_FLOAT_EQ(0, dijkstra.getDistance(0, 0));
    EXPECT_FLOAT_EQ(4, dijkstra.getDistance(4, 0));  // the nearer source counts
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(3, 1));  // a wall
    // Three straight steps to (3, 0) and one diagonal make 3 + 1.5 = 4.5, cheaper than going to
    // (4, 0) and then down, which is 4 + 1 = 5.
    EXPECT_FLOAT_EQ(4.5f, dijkstra.getDistance(4, 1));  // a diagonal step into the gap
    EXPECT_FLOAT_EQ(5.5f, dijkstra.getDistance(4, 2));
    // Diagonally out of the gap: 4.5 + 1.5 = 6, against 6.5 by way of (4, 2).
    EXPECT_FLOAT_EQ(6, dijkstra.getDistance(3, 2));
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(-1, 0));

    int x, y;
    ASSERT_TRUE(dijkstra.stepDownhill(4, 2, x, y));
    EXPECT_EQ(4, x);
    EXPECT_EQ(1, y);
    EXPECT_FALSE(dijkstra.stepDownhill(0, 0, x, y));  // at a source
    // The neighbours along the row, (3, 0) and (5, 0), are at 3, and the gap at 4.5 is the one
    // neighbour farther than the 4 of this cell.
    ASSERT_TRUE(dijkstra.stepUphill(4, 0, x, y));     // fleeing leads through the gap
    EXPECT_EQ(4, x);
    EXPECT_EQ(1, y);
    std::vector<std::pair<int, int>> path = dijkstra.pathFrom(3, 2);
    ASSERT_FALSE(path.empty());
    // The path leaves out the cell it starts from, so its first entry is already a step.
    EXPECT_EQ((std::pair<int, int>{4, 1}), path.front());
    // Both corners are equally far from the gap, so the test asks for a distance of 0 and not for
    // one particular corner.
    EXPECT_EQ(0.0f, dijkstra.getDistance(path.back().first, path.back().second));

    // Sources off the map are left out; with none left nothing is reached.
    dijkstra.compute({{20, 20}});
    // This cell was a source at distance 0 a moment ago: compute has to drop the old distances
    // even when it has no source to start from.
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(0, 0));
    EXPECT_TRUE(dijkstra.pathFrom(0, 0).empty());
}

namespace {

// A random map, about a third of its cells walls.
zk::GridMap randomMap(std::mt19937 &rng, int width, int height) {
    zk::GridMap map(width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // One draw a cell from the caller's generator, so successive calls give different maps
            // and a change here shifts the trials that follow.
            bool open = rng() % 3 != 0;
            map.setProperties(x, y, open, open);
        }
    }
    return map;
}

}  // namespace

// From every reached cell, pathFrom walks to a source along steps whose costs, added from the source
// out as the distances were found, are exactly the cell's distance; with the same move rule,
// findPath's path to a source costs the same. Over diagonal costs from none to past 2, tiny and huge.
TEST(DijkstraMap, PathsCostTheirDistancesAndAgreeWithFindPathByEitherRule) {
    std::mt19937 rng(2026);
    // At 1e-20 a diagonal vanishes when added to 1 in float, so routes of different shape tie;
    // 3.4e-41 is below the smallest normal float. Such ties are where a walk back to the source
    // could go astray.
    const float diagonals[] = {0.0f, 0.5f, 1.0f, 1.41421356f, 2.0f, 2.5f, 3.0f, 3.4e-41f, 1e-20f, 1e30f};
    const zk::MoveRule rules[] = {zk::MoveRule::ANY_DIAGONAL, zk::MoveRule::NO_SQUEEZE};
    for (int trial = 0; trial < 60; trial++) {
        const float diagonal = diagonals[trial % 10];
        // The rule changes after each round of ten costs: trials 0 to 9 use the first, 10 to 19
        // the second. Each pair of cost and rule so gets three of the 60 trials.
        const zk::MoveRule rule = rules[(trial / 10) % 2];
        zk::GridMap map = randomMap(rng, 2 + static_cast<int>(rng() % 20), 2 + static_cast<int>(rng() % 15));
        int sx = static_cast<int>(rng() % static_cast<unsigned>(map.getWidth()));
        int sy = static_cast<int>(rng() % static_cast<unsigned>(map.getHeight()));
        // Random walls may have covered the source; it is opened before compute so that the search
        // has somewhere to start.
        map.setProperties(sx, sy, true, true);
        zk::DijkstraMap dijkstra(map, diagonal, rule);
        dijkstra.compute(sx, sy);
        int wrong = 0;
        for (int y = 0; y < map.getHeight(); y++) {
            for (int x = 0; x < map.getWidth(); x++) {
                float distance = dijkstra.getDistance(x, y);
                if (distance < 0) continue;
                std::vector<std::pair<int, int>> path = dijkstra.pathFrom(x, y);
                // The starting cell is put back in front, since pathFrom omits it and the first
                // step's cost needs both its ends.
                std::vector<std::pair<int, int>> cells = {{x, y}};
                cells.insert(cells.end(), path.begin(), path.end());
                bool ends_at_source = cells.back() == std::make_pair(sx, sy);
                // Added up from the source out, as the search did.
                float cost = 0;
                // Float sums depend on their order. Adding from the far end repeats the roundings
                // of the search, which lets the cost be compared with the distance for exact
                // equality below.
                for (size_t i = cells.size() - 1; i > 0; i--) {
                    bool straight = cells[i].first == cells[i - 1].first || cells[i].second == cells[i - 1].second;
                    cost += straight ? 1.0f : diagonal;
                }
                std::vector<std::pair<int, int>> found;
                int result = zk::findPath(map, x, y, sx, sy, found, diagonal, rule);
                float found_cost = 0;
                std::pair<int, int> at{x, y};
                for (const std::pair<int, int> &cell : found) {
                    found_cost += (cell.first == at.first || cell.second == at.second) ? 1.0f : diagonal;
                    at = cell;
                }
                // Starting on the source, findPath's answer is not judged. Elsewhere its cost is
                // added from the other end, so it gets a relative tolerance: 0.001 at a distance
                // of 10.
                bool agrees = (x == sx && y == sy) ||
                              (result == 0 && std::fabs(found_cost - distance) <= 1e-4f * std::fmax(1.0f, distance));
                if ((!ends_at_source || cost != distance || !agrees) && wrong++ < 3)
                    ADD_FAILURE() << "trial " << trial << " diagonal " << diagonal << " cell (" << x << ", " << y
                                  << "): distance " << distance << ", path cost " << cost << " ending at ("
                                  << cells.back().first << ", " << cells.back().second << "), findPath " << result
                                  << " costing " << found_cost;
            }
        }
        EXPECT_EQ(0, wrong);
    }
}

TEST(DijkstraMap, TheMoveRuleDecidesWhetherADiagonalSqueezesBetweenTwoWalls) {
    zk::GridMap map(2, 2);
    map.clear(true, true);
    // Open cells are left at (0, 0) and (1, 1) alone, touching at a corner between the two walls,
    // so the single diagonal is the whole question.
    map.setProperties(1, 0, false, false);
    map.setProperties(0, 1, false, false);
    zk::DijkstraMap any(map, 1.41f);
    any.compute(0, 0);
    EXPECT_FLOAT_EQ(1.41f, any.getDistance(1, 1)) << "libtcod's rule, the default";
    zk::DijkstraMap no_squeeze(map, 1.41f, zk::MoveRule::NO_SQUEEZE);
    no_squeeze.compute(0, 0);
    EXPECT_FLOAT_EQ(-1, no_squeeze.getDistance(1, 1));
    std::vector<std::pair<int, int>> path;
    EXPECT_EQ(-1, zk::findPath(map, 0, 0, 1, 1, path)) << "the engine's rule, findPath's default";
    EXPECT_EQ(0, zk::findPath(map, 0, 0, 1, 1, path, 1.41f, zk::MoveRule::ANY_DIAGONAL));
}

TEST(DijkstraMap, AMapResizedSinceComputeReadsAsReachedNowhere) {
    zk::GridMap map(4, 3);
    map.clear(true, true);
    zk::DijkstraMap dijkstra(map, 1.5f);
    int nx, ny;
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(0, 0)) << "before any compute";
    dijkstra.compute(0, 0);
    EXPECT_FLOAT_EQ(3, dijkstra.getDistance(3, 0));
    // The assignment changes the object that dijkstra was built on, so its stored distances still
    // belong to 4 x 3 = 12 cells while the map now has 1200.
    map = zk::GridMap(40, 30);
    map.clear(true, true);
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
            // Holds for cells inside the old size as well: (3, 0) read 3 before, and that value
            // must not show through on the new map.
            EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(x, y));
            EXPECT_FALSE(dijkstra.stepDownhill(x, y, nx, ny));
            EXPECT_FALSE(dijkstra.stepUphill(x, y, nx, ny));
        }
    }
    EXPECT_TRUE(dijkstra.pathFrom(39, 29).empty());
    dijkstra.compute(0, 0);
    EXPECT_FLOAT_EQ(39, dijkstra.getDistance(39, 0)) << "computed again for the new size";
}
