#include "LoopTimer.h"

#include <gtest/gtest.h>

namespace {

const int64_t MS = 1000;  // microseconds

TEST(LoopTimer, SleepsTheRestOfTheFrameAndTakesOversleepOffTheNextStep) {
    zk::LoopTimer timer(33);
    EXPECT_EQ(23 * MS, timer.sleepTarget(10 * MS));
    timer.recordSleep(23 * MS, 25 * MS);
    EXPECT_EQ(2 * MS, timer.getAdjustTime());
    EXPECT_EQ(21 * MS, timer.sleepTarget(10 * MS));

    // The correction is replaced, not accumulated, by the next sleep; waking early corrects nothing.
    timer.recordSleep(21 * MS, 21 * MS + 300);
    EXPECT_EQ(300, timer.getAdjustTime());
    timer.recordSleep(21 * MS, 20 * MS);
    EXPECT_EQ(0, timer.getAdjustTime());
    EXPECT_EQ(23 * MS, timer.sleepTarget(10 * MS));
}

TEST(LoopTimer, PathTimeIsNinetyFivePercentOfWhatIsLeftInWholeMilliseconds) {
    zk::LoopTimer timer(33);
    EXPECT_EQ(21, timer.pathTime(10 * MS));  // 23 ms * 0.95 = 21.85
    EXPECT_EQ(31, timer.pathTime(0));        // 31.35
    EXPECT_EQ(0, timer.pathTime(33 * MS));
    EXPECT_EQ(-9, timer.pathTime(43 * MS));  // truncated toward zero: -9.5 gives -9
    timer.recordSleep(23 * MS, 25 * MS);
    EXPECT_EQ(19, timer.pathTime(10 * MS));  // 21 ms * 0.95 = 19.95
    EXPECT_EQ(0, zk::LoopTimer(0).pathTime(0));
}

TEST(LoopTimer, LateStepIsReportedExceptOnStepZeroAndAfterAnOversleep) {
    zk::LoopTimer timer(33);
    EXPECT_LE(timer.sleepTarget(40 * MS), 0);
    EXPECT_FALSE(timer.recordLateStep(0));
    EXPECT_TRUE(timer.recordLateStep(1));
    EXPECT_TRUE(timer.recordLateStep(2));  // once per late step

    timer.recordSleep(23 * MS, 26 * MS);
    // 31 ms of work would fit the frame, but not with the 3 ms correction.
    EXPECT_EQ(-1 * MS, timer.sleepTarget(31 * MS));
    // Blamed on the oversleep: not reported, and the correction is spent.
    EXPECT_FALSE(timer.recordLateStep(3));
    EXPECT_EQ(0, timer.getAdjustTime());
    EXPECT_TRUE(timer.recordLateStep(4));

    // A step that ends exactly on the frame is late too (nothing to sleep).
    EXPECT_EQ(0, timer.sleepTarget(33 * MS));
}

TEST(LoopTimer, ZeroOrNegativeFrameTimeNeverSleepsNorReports) {
    for (int frame_time : {0, -5}) {
        zk::LoopTimer timer(frame_time);
        for (int step = 0; step < 3; step++) {
            EXPECT_LE(timer.sleepTarget(0), 0);
            EXPECT_LE(timer.sleepTarget(50 * MS), 0);
            EXPECT_FALSE(timer.recordLateStep(step));
        }
    }
}

TEST(LoopTimer, HugeFrameTimeDoesNotOverflow) {
    zk::LoopTimer timer(2147483647);
    EXPECT_EQ(2147483647LL * 1000 - 5, timer.sleepTarget(5));
    EXPECT_GT(timer.pathTime(0), 2000000000);
}

}  // namespace
