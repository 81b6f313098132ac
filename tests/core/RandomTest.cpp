/*
 * Pins down the random generator: exact values for given seeds, the bounds of its integer and
 * floating-point draws, and saving and restoring its state as text. Each test seeds its own
 * generators, so a run gives the same draws every time.
 */
#include "Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The values are fixed here so that another compiler, library or platform giving others fails.
TEST(Random, FixedSeedsGiveFixedSequences) {
    zk::Random a(0);
    EXPECT_EQ(0x99ec5f36cb75f2b4ULL, a.next());
    zk::Random b(42);
    EXPECT_EQ(0x15780b2e0c2ec716ULL, b.next());
    zk::Random dice(20261216);
    std::vector<int> rolls;
    for (int i = 0; i < 10; i++) rolls.push_back(dice.getInt(1, 6));
    EXPECT_EQ((std::vector<int>{3, 3, 5, 6, 4, 2, 5, 3, 3, 4}), rolls);
    // Drawn from the same generator after the ten rolls, so this value also depends on how much
    // state those rolls used up.
    EXPECT_DOUBLE_EQ(0.15834938905119078, dice.getDouble());
}

TEST(Random, RangesHoldTheirEnds) {
    zk::Random random(7);
    bool seen_low = false, seen_high = false;
    // With seven possible values, 2000 draws all but surely reach both ends, and the fixed seed
    // keeps the outcome the same on each run.
    for (int i = 0; i < 2000; i++) {
        int v = random.getInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen_low |= v == -3;
        seen_high |= v == 3;
        double d = random.getDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_TRUE(seen_low && seen_high);
    EXPECT_EQ(5, random.getInt(5, 5));
    int swapped = random.getInt(10, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 10);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. The range
    // holds 2^32 values, one more than a 32-bit unsigned count can hold.
    int wide = random.getInt(-2147483647 - 1, 2147483647);
    (void)wide;  // the full range neither overflows nor loops
}

TEST(Random, SavedStateRestoresTheSequenceMidWay) {
    zk::Random random(123);
    // Moves the generator off its seed, so that restoring has to bring back the position in the
    // sequence too.
    for (int i = 0; i < 17; i++) random.next();
    std::string state = random.saveState();
    std::vector<int> expected;
    for (int i = 0; i < 20; i++) expected.push_back(random.getInt(0, 1000));
    zk::Random other(999);
    ASSERT_TRUE(other.loadState(state));
    std::vector<int> again;
    for (int i = 0; i < 20; i++) again.push_back(other.getInt(0, 1000));
    EXPECT_EQ(expected, again);
    EXPECT_EQ(random.saveState(), other.saveState());

    // Anything else is refused and leaves the state as it was.
    std::string before = other.saveState();
    std::string zero = "zk-random-1 0000000000000000 0000000000000000 0000000000000000 0000000000000000";
    // The header and its space take indexes 0 to 11, so replacing index 12 puts a non-hex letter
    // in the first digit.
    for (const std::string &bad : {std::string(), std::string("garbage"), state.substr(0, state.size() - 1),
                                   state + " ", zero, std::string(state).replace(12, 1, "g")}) {
        EXPECT_FALSE(other.loadState(bad)) << bad;
        EXPECT_EQ(before, other.saveState());
    }
}
