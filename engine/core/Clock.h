#pragma once

#include <cstdint>

namespace zk {

// Measures elapsed time in microseconds, for the game loop and the path manager's time slices.
// Readings come from a monotonic clock, so a change of the system time never upsets the loop.
class Clock {
  public:
    // Starts the clock.
    Clock();

    // Microseconds since the clock was made or last restarted; restarts it.
    int64_t delta();

    // Microseconds since the clock was made or last restarted; leaves it running.
    int64_t split() const;

  private:
    int64_t previous_time;
};

}  // namespace zk
