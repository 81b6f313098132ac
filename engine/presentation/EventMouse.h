#pragma once

#include "Event.h"
#include "Vector.h"

namespace zk {

namespace Mouse {
// Mouse buttons, numbered as SFML numbers them.
enum Button : int {
    UNDEFINED_MOUSE_BUTTON = -1,
    LEFT,
    RIGHT,
    MIDDLE,
};
}  // namespace Mouse

// What the mouse did.
enum EventMouseAction : int {
    UNDEFINED_MOUSE_ACTION = -1,
    CLICKED,  // a button went down
    PRESSED,  // a button is held; reported every step
    MOVED,    // the pointer moved
};

// A mouse click, hold or move, sent by the input manager to objects registered for "zk-mouse".
// The position is in view cells from the window's top-left corner.
class EventMouse : public Event {
  public:
    // Undefined action and button, position (0,0).
    EventMouse();

    EventMouseAction getMouseAction() const;
    void setMouseAction(EventMouseAction new_mouse_action);
    Mouse::Button getMouseButton() const;
    void setMouseButton(Mouse::Button new_mouse_button);
    Vector getMousePosition() const;
    void setMousePosition(Vector new_mouse_xy);

  private:
    EventMouseAction mouse_action;
    Mouse::Button mouse_button;
    Vector mouse_xy;
};

}  // namespace zk
