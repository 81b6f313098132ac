/*
 * Checks that split() reads microseconds since the start without restarting the clock, while
 * delta() reads and restarts: 20 ms of sleep must give 20000.
 */
#include "Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, SplitLeavesClockRunningDeltaRestarts) {
    zk::Clock clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int64_t first = clock.split();
    int64_t second = clock.split();
    EXPECT_GE(first, 20000);
    EXPECT_GE(second, first);  // both measured from the same start

    int64_t total = clock.delta();
    EXPECT_GE(total, second);
    EXPECT_LT(clock.split(), 20000);  // restarted
}
