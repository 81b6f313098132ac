#include "LoopTimer.h"

#include <algorithm>  // std::min, std::max
#include <climits>    // INT_MAX, INT_MIN

namespace zk {

namespace {

const int64_t REPORT_INTERVAL = 1000000;
// How many periods behind the schedule the loop may fall and still catch up with short steps; beyond
// that, rushing through the backlog would be a visible burst, so the schedule starts again.
const int64_t MAX_CATCH_UP_PERIODS = 4;

}  // namespace

LoopTimer::LoopTimer(int init_frame_time)
    : frame_time(init_frame_time),
      period(static_cast<int64_t>(std::min(std::max(init_frame_time, 0), MAX_STEP_TIME)) * 1000),
      scheduled(false),
      step_start(0),
      deadline(0),
      reported(false),
      last_report(0),
      late_since_report(0) {}

int LoopTimer::getFrameTime() const { return frame_time; }

int64_t LoopTimer::getPeriod() const { return period; }

int64_t LoopTimer::getDeadline() const { return deadline; }

void LoopTimer::startStep(int64_t now) {
    step_start = now;
    if (!scheduled) {
        deadline = now + period;
        scheduled = true;
    }
}

int64_t LoopTimer::netTime() const { return period / 5; }

int LoopTimer::pathTime(int64_t now) const {
    // Integer division truncates toward zero, as the float conversion did.
    int64_t left = (deadline - now) * 95 / 100 / 1000;
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, left)));
}

int64_t LoopTimer::sleepTarget(int64_t now) const { return deadline - now; }

bool LoopTimer::isLate(int64_t now, int step_count) const {
    return period > 0 && step_count > 0 && now - step_start >= period;
}

int LoopTimer::reportLate(int64_t now) {
    late_since_report++;
    // On a busy machine nearly every step is late: one line a second says as much as all of them.
    if (reported && now - last_report < REPORT_INTERVAL) return 0;
    int count = late_since_report;
    late_since_report = 0;
    reported = true;
    last_report = now;
    return count;
}

void LoopTimer::endStep(int64_t now) {
    if (now - deadline > MAX_CATCH_UP_PERIODS * period) {
        deadline = now + period;
    } else {
        deadline += period;
    }
}

void LoopTimer::dueNow(int64_t now) {
    deadline = now;
    scheduled = true;
}

int LoopTimer::nextStepCount(int step_count) { return step_count == INT_MAX ? 0 : step_count + 1; }

}  // namespace zk
