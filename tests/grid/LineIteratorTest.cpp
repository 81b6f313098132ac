#include "LineIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>  // INT_MIN, INT_MAX
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> cellsOf(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> cells;
    zk::LineIterator line(x0, y0, x1, y1);
    int x, y;
    while (line.next(x, y)) cells.emplace_back(x, y);
    EXPECT_EQ(line.getLength(), static_cast<long long>(cells.size()));
    return cells;
}

}  // namespace

TEST(LineIterator, GivesTheCellsOfKnownLines) {
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ((Cells{{0, 0}}), cellsOf(0, 0, 0, 0));
    EXPECT_EQ((Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}), cellsOf(0, 0, 3, 0));
    EXPECT_EQ((Cells{{2, 2}, {1, 1}, {0, 0}}), cellsOf(2, 2, 0, 0));
    // A cell the exact line passes half way between goes to the one further from the end that comes
    // first in (x, y) order, whichever way the line is walked.
    EXPECT_EQ((Cells{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}), cellsOf(0, 0, 4, 2));
    EXPECT_EQ((Cells{{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}), cellsOf(4, 2, 0, 0));
    EXPECT_EQ((Cells{{0, 0}, {0, -1}, {1, -2}, {1, -3}}), cellsOf(0, 0, 1, -3));
}

TEST(LineIterator, EveryLineIsContinuousNearestTheTrueLineAndTheSameBothWays) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 2000; trial++) {
        int x0 = static_cast<int>(rng() % 41) - 20, y0 = static_cast<int>(rng() % 41) - 20;
        int x1 = static_cast<int>(rng() % 41) - 20, y1 = static_cast<int>(rng() % 41) - 20;
        std::vector<std::pair<int, int>> forward = cellsOf(x0, y0, x1, y1);
        std::vector<std::pair<int, int>> backward = cellsOf(x1, y1, x0, y0);
        ASSERT_EQ(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1, static_cast<int>(forward.size()));
        EXPECT_EQ((std::pair<int, int>{x0, y0}), forward.front());
        EXPECT_EQ((std::pair<int, int>{x1, y1}), forward.back());
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, backward) << x0 << "," << y0 << " to " << x1 << "," << y1;
        for (size_t i = 0; i < forward.size(); i++) {
            if (i > 0) {
                EXPECT_LE(std::abs(forward[i].first - forward[i - 1].first), 1);
                EXPECT_LE(std::abs(forward[i].second - forward[i - 1].second), 1);
            }
            // Each cell lies within half a cell of the exact line, across the line's longer axis.
            double t = forward.size() == 1 ? 0 : static_cast<double>(i) / static_cast<double>(forward.size() - 1);
            double ex = x0 + t * (x1 - x0), ey = y0 + t * (y1 - y0);
            EXPECT_LE(std::abs(forward[i].first - ex), 0.5 + 1e-9);
            EXPECT_LE(std::abs(forward[i].second - ey), 0.5 + 1e-9);
        }
    }
}

// From one end of the int range to the other: 2^32 cells, the first and the last where they belong.
TEST(LineIterator, SpansPastTwoToTheThirtyOneGiveTheirCells) {
    zk::LineIterator line(INT_MIN, 0, INT_MAX, 1);
    EXPECT_EQ(4294967296LL, line.getLength());
    int x = 0, y = 0;
    ASSERT_TRUE(line.next(x, y));
    EXPECT_EQ(INT_MIN, x);
    EXPECT_EQ(0, y);
    ASSERT_TRUE(line.next(x, y));
    EXPECT_EQ(INT_MIN + 1, x);
    zk::LineIterator back(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    ASSERT_TRUE(back.next(x, y));
    EXPECT_EQ(INT_MAX, x);
    EXPECT_EQ(INT_MAX, y);
    ASSERT_TRUE(back.next(x, y));
    EXPECT_EQ(INT_MAX - 1, x);
    EXPECT_EQ(INT_MAX - 1, y);
}
