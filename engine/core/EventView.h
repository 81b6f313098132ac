#pragma once

#include "Event.h"

#include <string>

namespace zk {

// Changes the value of every view object whose label is the event's tag, sent through the world
// manager's onEvent. With delta the value is added, otherwise it replaces the old one.
class EventView : public Event {
  public:
    // Empty tag, value 0, no delta.
    EventView();
    EventView(std::string new_tag, int new_value, bool new_delta);

    std::string getTag() const;
    void setTag(std::string new_tag);
    int getValue() const;
    void setValue(int new_value);
    bool getDelta() const;
    void setDelta(bool new_delta);

  private:
    std::string tag;
    int value;
    bool delta;
};

}  // namespace zk
