#pragma once

#include <cstdint>

namespace zk {

// Longest step the game loop ever makes, in milliseconds, whatever frame_time says: a huge frame_time
// must not put the game to sleep for days.
const int MAX_STEP_TIME = 10000;

// The arithmetic of the game loop's schedule, kept apart from the clock and the sleep so that it can
// be driven with given times. Steps end on an absolute schedule, one period after another, so sleeps
// that wake late or early do not add up. All times are microseconds of one monotonic clock unless
// named otherwise.
class LoopTimer {
  public:
    // A timer for steps of frame_time milliseconds (at most MAX_STEP_TIME; 0 or less: no pause).
    explicit LoopTimer(int frame_time);

    int getFrameTime() const;
    // The step period actually kept: frame_time bounded to MAX_STEP_TIME, 0 when frame_time <= 0.
    int64_t getPeriod() const;
    // When the current step should end.
    int64_t getDeadline() const;

    // Marks the start of a step at now; the first step starts the schedule.
    void startStep(int64_t now);
    // Time the network may spend turning waiting data into events: a fifth of the period.
    int64_t netTime() const;
    // Milliseconds offered to path searching: 95% of what is left until the deadline, truncated
    // toward zero. Zero or negative when the step is late.
    int pathTime(int64_t now) const;
    // How long the step should sleep after its work ended at now; zero or negative when it is late.
    int64_t sleepTarget(int64_t now) const;
    // Whether a step whose work ended at now should count as "Can't keep up!": its own work took the
    // whole period or more, it is not step 0, and the period is not 0. A step made late only by the
    // previous step's oversleep does not count.
    bool isLate(int64_t now, int step_count) const;
    // Counts a late step at now. Returns how many late steps to report now, this one included, or 0
    // while the last report is less than a second old.
    int reportLate(int64_t now);
    // Ends the step at now (after its sleep): the next deadline is one period on, so a short delay is
    // made up by the following steps. A step that ended more than four periods behind the schedule
    // starts it again from now rather than rush through the backlog.
    void endStep(int64_t now);
    // Makes the next step due at now: after the loop waited of its own accord (for input), the step
    // that follows neither sleeps nor counts the wait as lateness.
    void dueNow(int64_t now);

    // The step number after step_count; it wraps to 0 instead of overflowing.
    static int nextStepCount(int step_count);

  private:
    int frame_time;
    int64_t period;
    bool scheduled;
    int64_t step_start;
    int64_t deadline;
    bool reported;
    int64_t last_report;
    int late_since_report;
};

}  // namespace zk
