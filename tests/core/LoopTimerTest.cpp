#include "LoopTimer.h"

#include <gtest/gtest.h>

#include <climits>  // INT_MAX
#include <vector>

namespace {

const int64_t MS = 1000;  // microseconds
// An arbitrary clock origin: the schedule must not depend on the clock starting at 0.
const int64_t T0 = 5000000;

TEST(LoopTimer, StepsEndOnAnAbsoluteScheduleWhateverTheSleepsDo) {
    zk::LoopTimer timer(33);
    // Each step works 10 ms, then its sleep wakes late by a varying amount (as real sleeps do).
    const std::vector<int64_t> oversleep = {300, 0, 2 * MS, 150, 4 * MS, 0};
    int64_t now = T0;
    for (size_t step = 0; step < oversleep.size(); step++) {
        timer.startStep(now);
        int64_t deadline = T0 + static_cast<int64_t>(step + 1) * 33 * MS;
        EXPECT_EQ(deadline, timer.getDeadline()) << step;
        now += 10 * MS;
        // The sleep ends on the schedule, so an oversleep shortens the next step's sleep instead of
        // adding up, and a sleep cut to whole milliseconds is not needed.
        EXPECT_EQ(deadline - now, timer.sleepTarget(now)) << step;
        now = deadline + oversleep[step];
        timer.endStep(now);
    }
}

TEST(LoopTimer, LateStepsAreMadeUpUnlessFarBehind) {
    zk::LoopTimer timer(20);
    timer.startStep(T0);
    timer.endStep(T0 + 25 * MS);  // 5 ms late: the next step keeps the schedule
    EXPECT_EQ(T0 + 40 * MS, timer.getDeadline());
    timer.startStep(T0 + 25 * MS);
    timer.endStep(T0 + 90 * MS);  // 50 ms late: the next steps make it up
    EXPECT_EQ(T0 + 60 * MS, timer.getDeadline());
    timer.startStep(T0 + 90 * MS);
    timer.endStep(T0 + 300 * MS);  // 240 ms, more than four periods: no burst, a fresh schedule
    EXPECT_EQ(T0 + 320 * MS, timer.getDeadline());
}

TEST(LoopTimer, OnlyAStepWhoseOwnWorkFillsThePeriodIsLate) {
    struct Case {
        int frame_time;
        int step_count;
        int64_t work;
        bool late;
    };
    const std::vector<Case> cases = {
        {33, 1, 40 * MS, true},  {33, 1, 33 * MS, true},   // nothing left to sleep
        {33, 1, 32 * MS, false}, {33, 0, 40 * MS, false},  // step 0 loads and starts things
        {0, 5, 40 * MS, false},  {-5, 5, 40 * MS, false},  // no pause wanted: never late
    };
    for (const Case &c : cases) {
        zk::LoopTimer timer(c.frame_time);
        timer.startStep(T0);
        EXPECT_EQ(c.late, timer.isLate(T0 + c.work, c.step_count))
            << c.frame_time << " ms, step " << c.step_count << ", work " << c.work;
    }

    // A step that starts late because the previous sleep overslept is blamed on the sleep.
    zk::LoopTimer timer(33);
    timer.startStep(T0);
    timer.endStep(T0 + 36 * MS);
    timer.startStep(T0 + 36 * MS);
    int64_t end = T0 + 36 * MS + 31 * MS;
    EXPECT_LE(timer.sleepTarget(end), 0);
    EXPECT_FALSE(timer.isLate(end, 1));
}

TEST(LoopTimer, LateStepsAreReportedAtMostOnceASecondWithTheirCount) {
    zk::LoopTimer timer(33);
    struct Late {
        int64_t at;
        int reported;
    };
    const std::vector<Late> steps = {
        {T0, 1},  // the first is reported at once
        {T0 + 40 * MS, 0},
        {T0 + 500 * MS, 0},
        {T0 + 999 * MS, 0},
        {T0 + 1000 * MS, 4},  // a second later: this one and the three held back
        {T0 + 1100 * MS, 0},
        {T0 + 9000 * MS, 2},
    };
    for (const Late &late : steps) EXPECT_EQ(late.reported, timer.reportLate(late.at)) << late.at - T0;
}

TEST(LoopTimer, PathTimeIsNinetyFivePercentOfWhatIsLeftInWholeMilliseconds) {
    zk::LoopTimer timer(33);
    timer.startStep(0);
    EXPECT_EQ(21, timer.pathTime(10 * MS));  // 23 ms * 0.95 = 21.85
    EXPECT_EQ(31, timer.pathTime(0));        // 31.35
    EXPECT_EQ(0, timer.pathTime(33 * MS));
    EXPECT_EQ(-9, timer.pathTime(43 * MS));  // truncated toward zero: -9.5 gives -9
    EXPECT_EQ(6600, timer.netTime());        // a fifth of the frame

    zk::LoopTimer flat(0);
    flat.startStep(T0);
    EXPECT_EQ(0, flat.pathTime(T0));
    EXPECT_LE(flat.sleepTarget(T0), 0);
}

TEST(LoopTimer, HugeFrameTimeIsBoundedToTenSecondSteps) {
    zk::LoopTimer timer(INT_MAX);
    EXPECT_EQ(INT_MAX, timer.getFrameTime());
    EXPECT_EQ(zk::MAX_STEP_TIME * MS, timer.getPeriod());
    timer.startStep(T0);
    EXPECT_EQ(zk::MAX_STEP_TIME * MS, timer.sleepTarget(T0));
    EXPECT_EQ(9500, timer.pathTime(T0));
    EXPECT_EQ(2000 * MS, timer.netTime());
}

TEST(LoopTimer, StepCountWrapsInsteadOfOverflowing) {
    EXPECT_EQ(1, zk::LoopTimer::nextStepCount(0));
    EXPECT_EQ(INT_MAX, zk::LoopTimer::nextStepCount(INT_MAX - 1));
    EXPECT_EQ(0, zk::LoopTimer::nextStepCount(INT_MAX));
}

}  // namespace
