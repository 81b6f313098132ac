/*
 * Checks field of view on grids: the symmetric shadowcast cell by cell against libtcod, and both
 * algorithms on maps where the answer is plain. computeFov writes its result into the map it is
 * given, and isVisible reads it from there, so each call replaces the view of the one before. A
 * radius of 0 means no limit, and light_walls decides whether walls that are reached count as
 * seen. Random maps come from fixed seeds, and where the two libraries differ the failure prints a
 * picture of the map.
 */
#include "Fov.h"

#include <gtest/gtest.h>
#include <libtcod/fov.h>

#include <climits>  // INT_MAX
#include <random>
#include <string>

namespace {

// A random map of the given wall density, set alike in the engine's map and libtcod's.
void randomMaps(std::mt19937 &rng, int width, int height, double density, zk::GridMap &map, TCOD_Map *tcod) {
    // The range is 0 up to but not including 1, so a density of 0 leaves each cell open.
    std::uniform_real_distribution<double> chance(0, 1);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            bool open = chance(rng) >= density;
            map.setProperties(x, y, open, open);
            TCOD_map_set_properties(tcod, x, y, open, open);
        }
    }
}

// The map as rows of '#' and '.', '@' at the origin, '*' where only ours sees, '!' where only theirs.
std::string picture(const zk::GridMap &map, TCOD_Map *tcod, int ox, int oy) {
    std::string out;
    for (int y = 0; y < map.getHeight(); y++) {
        for (int x = 0; x < map.getWidth(); x++) {
            bool ours = map.isVisible(x, y), theirs = TCOD_map_is_in_fov(tcod, x, y);
            char c = map.isTransparent(x, y) ? '.' : '#';
            // The marks for a difference come after the origin's and overwrite it, so a
            // disagreement at the origin itself still shows.
            if (x == ox && y == oy) c = '@';
            if (ours && !theirs) c = '*';
            if (theirs && !ours) c = '!';
            out += c;
        }
        out += '\n';
    }
    return out;
}

}  // namespace

TEST(Fov, SymmetricShadowcastEqualsLibtcodOnRandomMaps) {
    std::mt19937 rng(20261216);
    const double densities[] = {0.0, 0.1, 0.25, 0.35, 0.45, 0.6, 0.8};
    int compared = 0;
    for (double density : densities) {
        for (int trial = 0; trial < 60; trial++) {
            int width = 1 + static_cast<int>(rng() % 80), height = 1 + static_cast<int>(rng() % 50);
            zk::GridMap map(width, height);
            TCOD_Map *tcod = TCOD_map_new(width, height);
            randomMaps(rng, width, height, density, map, tcod);
            // The origin may fall on a wall, and the two results must match there as well.
            int ox = static_cast<int>(rng() % static_cast<unsigned>(width));
            int oy = static_cast<int>(rng() % static_cast<unsigned>(height));
            // Each third trial has no limit; the others draw 0 to 24. With light_walls switching
            // on each second trial, the two cycles meet in all their combinations every six
            // trials.
            int radius = trial % 3 == 0 ? 0 : static_cast<int>(rng() % 25);
            bool light_walls = trial % 2 == 0;
            zk::computeFov(map, ox, oy, radius, light_walls);
            TCOD_map_compute_fov(tcod, ox, oy, radius, light_walls, FOV_SYMMETRIC_SHADOWCAST);
            bool same = true;
            for (int y = 0; y < height && same; y++) {
                // Stops at the first difference; the picture shows the others.
                for (int x = 0; x < width && same; x++) same = map.isVisible(x, y) == TCOD_map_is_in_fov(tcod, x, y);
            }
            EXPECT_TRUE(same) << "density " << density << " origin " << ox << "," << oy << " radius " << radius
                              << " light_walls " << light_walls << "\n"
                              << picture(map, tcod, ox, oy);
            // Freed after the check above, whose picture still reads libtcod's result.
            TCOD_map_delete(tcod);
            compared++;
        }
    }
    EXPECT_EQ(7 * 60, compared);
}

TEST(Fov, WallsHideWhatIsBehindThemAndTheRadiusLimits) {
    zk::GridMap map(11, 11);
    map.clear(true, true);
    // A single wall two cells above the origin, which is the centre of the map.
    map.setProperties(5, 3, false, false);
    for (zk::FovAlgorithm algorithm : {zk::FovAlgorithm::SYMMETRIC_SHADOWCAST, zk::FovAlgorithm::RAYCAST}) {
        zk::computeFov(map, 5, 5, 0, true, algorithm);
        EXPECT_TRUE(map.isVisible(5, 5));
        EXPECT_TRUE(map.isVisible(5, 3));   // the wall itself
        EXPECT_FALSE(map.isVisible(5, 1));  // straight behind it
        EXPECT_TRUE(map.isVisible(0, 10));
        zk::computeFov(map, 5, 5, 0, false, algorithm);
        // The same wall was seen a call earlier, so this also shows that the old view is cleared.
        EXPECT_FALSE(map.isVisible(5, 3));
        zk::computeFov(map, 5, 5, 3, true, algorithm);
        // Two across and one down is about 2.2 away, inside the radius of 3; the two cells below
        // are 4 and about 5.7 away.
        EXPECT_TRUE(map.isVisible(7, 6));
        EXPECT_FALSE(map.isVisible(5, 9));
        EXPECT_FALSE(map.isVisible(9, 9));
    }
    // An origin off the map sees nothing and forgets what was seen.
    zk::computeFov(map, 20, 5, 0, true);
    EXPECT_FALSE(map.isVisible(5, 5));
}

TEST(Fov, RaycastNeverSeesMoreThanALineOfSightReaches) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; trial++) {
        zk::GridMap map(40, 30);
        TCOD_Map *tcod = TCOD_map_new(40, 30);
        randomMaps(rng, 40, 30, 0.3, map, tcod);
        // randomMaps fills both maps, but here libtcod's is not compared with anything and can go
        // at once.
        TCOD_map_delete(tcod);
        // An open origin, so that the neighbours checked below have a view to be part of.
        map.setProperties(20, 15, true, true);
        zk::computeFov(map, 20, 15, 0, false, zk::FovAlgorithm::RAYCAST);
        for (int y = 0; y < 30; y++) {
            for (int x = 0; x < 40; x++) {
                // With light_walls false a wall is not to be marked even where a ray ends on it,
                // so a visible cell has to be transparent.
                if (map.isVisible(x, y)) EXPECT_TRUE(map.isTransparent(x, y)) << x << "," << y;
            }
        }
        // Open neighbours of the origin are always seen.
        for (int d = 0; d < 4; d++) {
            // The comparisons count as 0 or 1: d = 0 gives (21, 15), 1 gives (19, 15), 2 gives
            // (20, 16) and 3 gives (20, 14).
            int x = 20 + (d == 0) - (d == 1), y = 15 + (d == 2) - (d == 3);
            if (map.isTransparent(x, y)) EXPECT_TRUE(map.isVisible(x, y));
        }
    }
}

// A radius past the map's reach sees what no radius at all sees, for both algorithms and any int.
TEST(Fov, ARadiusPastTheMapSeesAllOfIt) {
    std::mt19937 rng(5);
    zk::GridMap map(100, 100), unlimited(100, 100);
    TCOD_Map *tcod = TCOD_map_new(100, 100);
    randomMaps(rng, 100, 100, 0.1, map, tcod);
    TCOD_map_delete(tcod);
    for (zk::FovAlgorithm algorithm : {zk::FovAlgorithm::RAYCAST, zk::FovAlgorithm::SYMMETRIC_SHADOWCAST}) {
        // Copies the walls, so both maps differ in nothing but the radius used. Visibility left
        // from the previous algorithm comes along and is replaced by the next call.
        unlimited = map;
        zk::computeFov(unlimited, 50, 50, 0, true, algorithm);
        // The farthest corner is about 71 cells from the origin, so 200 already covers the map.
        // The square of 2000000 no longer fits in a 32-bit int, and INT_MAX leaves no room even to
        // add 1.
        for (int radius : {200, 2000000, INT_MAX}) {
            zk::computeFov(map, 50, 50, radius, true, algorithm);
            int differing = 0;
            for (int y = 0; y < 100; y++) {
                for (int x = 0; x < 100; x++) differing += map.isVisible(x, y) != unlimited.isVisible(x, y);
            }
            EXPECT_EQ(0, differing) << "radius " << radius;
        }
    }
}
