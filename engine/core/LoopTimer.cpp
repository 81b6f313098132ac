#include "LoopTimer.h"

namespace zk {

LoopTimer::LoopTimer(int init_frame_time) : frame_time(init_frame_time), adjust_time(0) {}

int LoopTimer::getFrameTime() const { return frame_time; }

int64_t LoopTimer::getAdjustTime() const { return adjust_time; }

int LoopTimer::pathTime(int64_t loop_time) const {
    int64_t frame = static_cast<int64_t>(frame_time) * 1000;
    float left = static_cast<float>(frame - loop_time - adjust_time);
    return static_cast<int>(left * 0.95f / 1000);
}

int64_t LoopTimer::sleepTarget(int64_t loop_time) const {
    return static_cast<int64_t>(frame_time) * 1000 - loop_time - adjust_time;
}

void LoopTimer::recordSleep(int64_t intended, int64_t slept) {
    adjust_time = slept - intended;
    if (adjust_time < 0) adjust_time = 0;
}

bool LoopTimer::recordLateStep(int step_count) {
    if (adjust_time == 0 && frame_time > 0 && step_count > 0) return true;
    // A late step right after an oversleep is blamed on the sleep: forget it and say nothing.
    adjust_time = 0;
    return false;
}

}  // namespace zk
