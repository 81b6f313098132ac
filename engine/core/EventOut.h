#pragma once

#include "Event.h"

namespace zk {

// Sent by WorldManager::moveObject to an object whose box has just left the world boundary.
class EventOut : public Event {
  public:
    // An event of type "zk-out".
    EventOut();
};

}  // namespace zk
