/*
 * Measures elapsed microseconds from previous_time, which delta moves forward and split leaves
 * alone.
 */
#include "Clock.h"

#include <chrono>

namespace zk {

namespace {

int64_t reading() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock::Clock() : previous_time(reading()) {}

int64_t Clock::delta() {
    // One reading serves as both end and new start, so successive deltas lose no time between
    // them.
    int64_t now = reading();
    int64_t elapsed = now - previous_time;
    previous_time = now;
    return elapsed;
}

int64_t Clock::split() const { return reading() - previous_time; }

}  // namespace zk
