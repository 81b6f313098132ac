#include "DijkstraMap.h"

#include <gtest/gtest.h>
#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <cmath>
#include <random>

TEST(DijkstraMap, DistancesAgreeWithLibtcodFromOneRoot) {
    std::mt19937 rng(31);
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
                bool same = (a < 0) == (b < 0) && std::fabs(a - b) <= 1e-3f * std::fmax(1.0f, std::fabs(b));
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
    map.setProperties(4, 1, true, true);
    zk::DijkstraMap dijkstra(map, 1.5f);
    dijkstra.compute({{0, 0}, {8, 0}});
    EXPECT_FLOAT_EQ(0, dijkstra.getDistance(0, 0));
    EXPECT_FLOAT_EQ(4, dijkstra.getDistance(4, 0));  // the nearer source counts
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(3, 1));  // a wall
    EXPECT_FLOAT_EQ(4.5f, dijkstra.getDistance(4, 1));  // a diagonal step into the gap
    EXPECT_FLOAT_EQ(5.5f, dijkstra.getDistance(4, 2));
    EXPECT_FLOAT_EQ(6, dijkstra.getDistance(3, 2));
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(-1, 0));

    int x, y;
    ASSERT_TRUE(dijkstra.stepDownhill(4, 2, x, y));
    EXPECT_EQ(4, x);
    EXPECT_EQ(1, y);
    EXPECT_FALSE(dijkstra.stepDownhill(0, 0, x, y));  // at a source
    ASSERT_TRUE(dijkstra.stepUphill(4, 0, x, y));     // fleeing leads through the gap
    EXPECT_EQ(4, x);
    EXPECT_EQ(1, y);
    std::vector<std::pair<int, int>> path = dijkstra.pathFrom(3, 2);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ((std::pair<int, int>{4, 1}), path.front());
    EXPECT_EQ(0.0f, dijkstra.getDistance(path.back().first, path.back().second));

    // Sources off the map are left out; with none left nothing is reached.
    dijkstra.compute({{20, 20}});
    EXPECT_FLOAT_EQ(-1, dijkstra.getDistance(0, 0));
    EXPECT_TRUE(dijkstra.pathFrom(0, 0).empty());
}
