#pragma once

#include "Event.h"

namespace zk {

// Sent by the game loop once per step to objects registered for "zk-step".
class EventStep : public Event {
  public:
    // A step event for step 0.
    EventStep();
    // A step event carrying the given step number.
    explicit EventStep(int init_step_count);

    int getStepCount() const;
    void setStepCount(int new_step_count);

  private:
    int step_count;
};

}  // namespace zk
