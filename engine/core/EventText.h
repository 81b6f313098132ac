#pragma once

#include "Event.h"

namespace zk {

// A character typed, whatever the keyboard layout, or pasted, sent by the input manager to objects
// registered for "zk-text". Control characters (Enter, Backspace, Tab, Escape) come only as keys.
class EventText : public Event {
  public:
    // Code point 0.
    EventText();
    explicit EventText(char32_t new_code);

    // The Unicode code point typed.
    char32_t getCode() const;
    void setCode(char32_t new_code);

  private:
    char32_t code;
};

}  // namespace zk
