#pragma once

#include "Event.h"
#include "ModifierKeys.h"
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
    CLICKED,   // a button went down
    PRESSED,   // a button is held; reported every step
    MOVED,     // the pointer moved
    RELEASED,  // a button came up
    WHEEL,     // the wheel turned; getWheel says which way
};

// A mouse click, hold, release, move or wheel turn, sent by the input manager to objects registered
// for "zk-mouse". The position is in view cells from the picture's top-left corner; the cell is the
// whole cell under the pointer, the same in a window and a terminal for the same spot.
class EventMouse : public Event, public ModifierKeys {
  public:
    // Undefined action and button, position (0,0).
    EventMouse();

    EventMouseAction getMouseAction() const;
    void setMouseAction(EventMouseAction new_mouse_action);
    Mouse::Button getMouseButton() const;
    void setMouseButton(Mouse::Button new_mouse_button);
    Vector getMousePosition() const;
    // Also sets the cell to the one the position lies in.
    void setMousePosition(Vector new_mouse_xy);
    // The column and row of the cell under the pointer, counted from 0 at the picture's corner.
    int getCellX() const;
    int getCellY() const;
    void setMouseCell(int new_cell_x, int new_cell_y);
    // For WHEEL: 1 per notch turned up (away from the player), -1 per notch down; 0 otherwise.
    int getWheel() const;
    void setWheel(int new_wheel);
    // The modifier keys held: getModifiers(), isShift(), isCtrl(), isAlt() (ModifierKeys.h).

  private:
    EventMouseAction mouse_action;
    Mouse::Button mouse_button;
    Vector mouse_xy;
    int cell_x;
    int cell_y;
    int wheel;
};

}  // namespace zk
