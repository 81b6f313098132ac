/*
 * Runs the area tree, the dungeon and cave generators and the noise from fixed seeds, so a failure
 * comes back the same on the next run. Maps are compared whole by drawing them as text. That the
 * floor hangs together is checked by filling distances from one open cell and asking for a
 * distance of at least 0 on the others. Further tests pass in numbers at the ends of their types.
 */
#include "BspTree.h"
#include "CaveGenerator.h"
#include "DijkstraMap.h"
#include "DungeonGenerator.h"
#include "Noise.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX
#include <cmath>
#include <limits>
#include <string>

namespace {

// Only walkability is drawn, one character a cell, and a newline ends each row, so maps of
// different widths cannot give the same text by accident.
std::string picture(const zk::GridMap &map) {
    std::string out;
    for (int y = 0; y < map.getHeight(); y++) {
        for (int x = 0; x < map.getWidth(); x++) out += map.isWalkable(x, y) ? '.' : '#';
        out += '\n';
    }
    return out;
}

// isWalkable gives a bool, which adds 0 or 1 to the count.
int floorCount(const zk::GridMap &map) {
    int n = 0;
    for (int y = 0; y < map.getHeight(); y++) {
        for (int x = 0; x < map.getWidth(); x++) n += map.isWalkable(x, y);
    }
    return n;
}

}  // namespace

TEST(BspTree, LeavesTileTheAreaWithinTheLimits) {
    zk::Random random(5);
    zk::BspTree tree(zk::GridRect{2, 3, 60, 40});
    tree.split(random, 5, 6, 5);
    // One counter for each cell of the root area, which starts at (2, 3) and not at the origin.
    std::vector<int> covered(60 * 40, 0);
    for (int leaf : tree.getLeaves()) {
        const zk::BspTree::Node &node = tree.getNodes()[static_cast<size_t>(leaf)];
        EXPECT_LE(node.depth, 5);
        EXPECT_GE(node.area.width, 6);
        EXPECT_GE(node.area.height, 5);
        for (int y = node.area.y; y < node.area.y + node.area.height; y++) {
            // The root's corner is taken off first: (2, 3) counts at index 0 and the last cell,
            // (61, 42), at 39 * 60 + 59 = 2399.
            for (int x = node.area.x; x < node.area.x + node.area.width; x++) covered[static_cast<size_t>((y - 3) * 60 + x - 2)]++;
        }
    }
    // Exactly 1 rules out both a gap (0) and two leaves that overlap (2 or more).
    for (int c : covered) ASSERT_EQ(1, c);
    // A tree that was never split would pass the checks above with its root as the one leaf.
    EXPECT_GT(tree.getLeaves().size(), 8u);
}

TEST(DungeonGenerator, SameSeedSameDungeonAndEveryRoomReachable) {
    for (std::uint64_t seed : {1u, 2u, 77u, 2026u}) {
        zk::GridMap map(80, 50), again(80, 50);
        // Two generators with one seed, because drawing numbers moves a generator on: sharing one
        // would give the second map other numbers.
        zk::Random random(seed), random_again(seed);
        std::vector<zk::GridRect> rooms = zk::generateDungeon(map, random);
        std::vector<zk::GridRect> rooms_again = zk::generateDungeon(again, random_again);
        EXPECT_EQ(picture(map), picture(again));
        EXPECT_EQ(rooms, rooms_again);
        ASSERT_GE(rooms.size(), 4u);
        zk::DijkstraMap distances(map, 1.41f);
        distances.compute(rooms[0].centerX(), rooms[0].centerY());
        for (const zk::GridRect &room : rooms) {
            for (int y = room.y; y < room.y + room.height; y++) {
                for (int x = room.x; x < room.x + room.width; x++) {
                    ASSERT_TRUE(map.isWalkable(x, y) && map.isTransparent(x, y));
                    ASSERT_GE(distances.getDistance(x, y), 0) << "seed " << seed << "\n" << picture(map);
                }
            }
        }
        // The top and bottom rows stay solid; 49 is the last row of a map 50 high.
        for (int x = 0; x < 80; x++) EXPECT_FALSE(map.isWalkable(x, 0) || map.isWalkable(x, 49));
    }
    zk::GridMap other(80, 50);
    zk::Random r1(1), r2(2);
    zk::GridMap map1(80, 50);
    zk::generateDungeon(map1, r1);
    zk::generateDungeon(other, r2);
    // Guards against a generator that ignores its random numbers, which would pass the same-seed
    // checks.
    EXPECT_NE(picture(map1), picture(other));
    zk::GridMap tiny(4, 4);
    EXPECT_TRUE(zk::generateDungeon(tiny, r1).empty());
}

TEST(CaveGenerator, SameSeedSameCaveOneConnectedRegion) {
    for (std::uint64_t seed : {3u, 4u, 5u}) {
        zk::GridMap map(70, 40), again(70, 40);
        zk::Random random(seed), random_again(seed);
        int open = zk::generateCave(map, random);
        zk::generateCave(again, random_again);
        EXPECT_EQ(picture(map), picture(again));
        // The returned number has to agree with a count made on the finished map.
        EXPECT_EQ(open, floorCount(map));
        ASSERT_GT(open, 500);
        // Every floor cell is reached from one of them.
        int sx = -1, sy = -1;
        // Both loops also stop on sx, so the first floor cell in row order is kept. The check for
        // more than 500 open cells makes sure there is one.
        for (int y = 0; y < 40 && sx < 0; y++) {
            for (int x = 0; x < 70 && sx < 0; x++) {
                if (map.isWalkable(x, y)) sx = x, sy = y;
            }
        }
        zk::DijkstraMap distances(map, 0.0f);
        distances.compute(sx, sy);
        for (int y = 0; y < 40; y++) {
            for (int x = 0; x < 70; x++) {
                if (map.isWalkable(x, y)) {
                    ASSERT_GE(distances.getDistance(x, y), 0);
                }
            }
        }
    }
}

TEST(Noise, SmoothBoundedAndTheSameForASeed) {
    zk::Noise noise(11), same(11), other(12);
    // Each starts at the far end of the range, so the first value replaces both.
    float low = 1, high = -1;
    bool differs = false;
    for (int i = 0; i < 2000; i++) {
        // Walks 50 columns by 40 rows: i = 123 is column 23, row 2, the point (8.51, 0.82).
        float x = static_cast<float>(i % 50) * 0.37f, y = static_cast<float>(i / 50) * 0.41f;
        float v = noise.get(x, y);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_EQ(v, same.get(x, y));
        differs |= v != other.get(x, y);
        low = std::fmin(low, v);
        high = std::fmax(high, v);
        // A small move changes the value a little.
        EXPECT_LT(std::fabs(noise.get(x + 0.01f, y) - v), 0.1f);
        float f = noise.getFbm(x, y, 4);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // A constant 0 would be smooth and bounded too, so the values must also spread out to both
    // sides.
    EXPECT_LT(low, -0.5f);
    EXPECT_GT(high, 0.5f);
    EXPECT_EQ(noise.get(1.5f, 2.5f), noise.getFbm(1.5f, 2.5f, 1));
}

// Numbers at the ends of their ranges: no overflow (the sanitizers' build checks), results in range,
// and work bounded by the sizes, not by the numbers.
TEST(Noise, NaNInfinitiesAndFarPointsGiveValuesInRange) {
    zk::Noise noise(3);
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    for (float x : {nan, inf, -inf, big, -big, 1.6e9f, -1.6e9f, 8e8f, 0.0f}) {
        for (float y : {nan, 8e8f, -8e8f, 0.0f, big}) {
            float v = noise.get(x, y);
            // Comparisons with NaN are false, so a NaN result fails here as well.
            EXPECT_TRUE(v >= -1 && v <= 1) << x << ", " << y << ": " << v;
            float f = noise.getFbm(x, y, INT_MAX, nan, inf);
            EXPECT_TRUE(f >= -1 && f <= 1) << x << ", " << y << ": " << f;
        }
    }
    EXPECT_EQ(0.0f, noise.get(nan, 1.0f));
}

TEST(BspTree, HugeAreasAndSizesSplitWithoutOverflow) {
    zk::Random random(9);
    // The right edge, x + width, comes to exactly INT_MAX.
    zk::BspTree wide(zk::GridRect{INT_MAX - 2000000000, 0, 2000000000, 1});
    wide.split(random, 12, 1, 1);
    // Wider than int, so leaves that overlapped would show as a wrong sum instead of overflowing
    // it.
    long long covered = 0;
    for (int leaf : wide.getLeaves()) covered += wide.getNodes()[static_cast<size_t>(leaf)].area.width;
    EXPECT_EQ(2000000000LL, covered);
    // 44722 * 44722 is 2000057284, still below INT_MAX, while twice the smallest size asked for
    // below would not fit an int.
    zk::BspTree square(zk::GridRect{0, 0, 44722, 44722});
    square.split(random, 10, INT_MAX, INT_MAX);
    EXPECT_EQ(1u, square.getLeaves().size()) << "no half can be as large as INT_MAX";
    // x + width would pass INT_MAX here, yet INT_MAX is just 5 cells in from the left edge of 10.
    EXPECT_TRUE(zk::GridRect({INT_MAX - 5, 0, 10, 1}).contains(INT_MAX, 0));
}

TEST(DungeonGenerator, ARoomSizeAtTheEndOfTheIntRangeDigsNothing) {
    zk::GridMap map(40, 30);
    zk::Random random(4);
    EXPECT_TRUE(zk::generateDungeon(map, random, INT_MAX, INT_MAX).empty());
    // Differs from the call above in the last argument alone, so it was the room size that left
    // the first map empty.
    EXPECT_FALSE(zk::generateDungeon(map, random, INT_MAX, 3).empty()) << "a huge depth stops at the map's size";
}
