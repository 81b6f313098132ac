#pragma once

#include "Event.h"

namespace zk {

class EventKeyboard;

// What every widget is to a FocusGroup: something fed the engine's events that may hold the focus.
// A widget is a value the game owns: it registers nowhere and draws only when the game asks it to.
class Widget {
  public:
    virtual ~Widget() = default;
    // Takes an event the game passes on. Returns true when the widget used it (the game should then
    // not act on it too: a letter typed into a text field is not a command), false when it is the
    // game's (and always false while the widget does not have the focus).
    virtual bool handle(const Event *p_event) = 0;
    // A widget on its own has the focus; a FocusGroup gives it to one of its widgets at a time.
    void setFocus(bool new_focus) { focused = new_focus; }
    bool hasFocus() const { return focused; }
    // Where on the screen the top-left cell of the console the widget draws into is shown (0, 0
    // by default), so that a click's screen cell can be found in the widget.
    void setOrigin(int x, int y) {
        origin_x = x;
        origin_y = y;
    }

  protected:
    // Whether the key types text (a letter, a digit, a sign, Space) rather than commanding: such a
    // key comes with its text, which is what a widget takes, so the key itself is only claimed.
    static bool isTypingKey(const EventKeyboard &key);
    // A key going down (first press or repeat); false for releases, holds and other events.
    static const EventKeyboard *pressedKey(const Event *p_event);

    bool focused = true;
    int origin_x = 0;
    int origin_y = 0;
};

}  // namespace zk
