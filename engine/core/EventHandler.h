#pragma once

#include "Event.h"

namespace zk {

// What managers deliver events to: the world's objects. Kept apart from Object so that the managers
// below the world can hold and call them.
class EventHandler {
  public:
    virtual ~EventHandler() = default;

    // Handles an event. Returns 1 when it was handled, else 0.
    virtual int eventHandler(const Event *p_event) = 0;
    // Whether events reach it now (an inactive object gets none).
    virtual bool takesEvents() const = 0;
};

}  // namespace zk
