#pragma once

#include <cstdint>

namespace zk {

// The arithmetic of one game-loop step, kept apart from the clock and the sleep so that it can be
// driven with given times. All times are microseconds unless named otherwise.
class LoopTimer {
  public:
    // A timer for steps of frame_time milliseconds, with no oversleep to correct yet.
    explicit LoopTimer(int frame_time);

    int getFrameTime() const;
    // The oversleep of the last step, taken off the next step's sleep.
    int64_t getAdjustTime() const;

    // Milliseconds offered to path searching: 95% of what is left of the frame after loop_time.
    // Zero or negative when the step is late.
    int pathTime(int64_t loop_time) const;
    // How long the step should sleep after loop_time; zero or negative when it is late.
    int64_t sleepTarget(int64_t loop_time) const;
    // Records a sleep that was meant to last intended and lasted slept; the excess is the next
    // step's correction.
    void recordSleep(int64_t intended, int64_t slept);
    // Records a step that left nothing to sleep. Returns true when it should be reported as
    // "Can't keep up!": not on step 0, not with frame_time 0, not right after an oversleep.
    bool recordLateStep(int step_count);

  private:
    int frame_time;
    int64_t adjust_time;
};

}  // namespace zk
