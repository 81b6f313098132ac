/*
 * Holds one mouse report, with the pointer kept both as an exact position and as a whole cell.
 * Setting the position recomputes the cell, while setting the cell leaves the position alone, so
 * the two can differ.
 */
#include "EventMouse.h"

#include <cmath>  // std::floor

namespace zk {

EventMouse::EventMouse()
    : mouse_action(UNDEFINED_MOUSE_ACTION),
      mouse_button(Mouse::UNDEFINED_MOUSE_BUTTON),
      mouse_xy(),
      cell_x(0),
      cell_y(0),
      wheel(0) {
    setType(MOUSE_EVENT);
}

EventMouseAction EventMouse::getMouseAction() const { return mouse_action; }

void EventMouse::setMouseAction(EventMouseAction new_mouse_action) { mouse_action = new_mouse_action; }

Mouse::Button EventMouse::getMouseButton() const { return mouse_button; }

void EventMouse::setMouseButton(Mouse::Button new_mouse_button) { mouse_button = new_mouse_button; }

Vector EventMouse::getMousePosition() const { return mouse_xy; }

// Position (3.7, 2.0) gives cell (3, 2).
void EventMouse::setMousePosition(Vector new_mouse_xy) {
    mouse_xy = new_mouse_xy;
    // Floored, not truncated: a pointer just left of the picture is in column -1, not 0.
    cell_x = static_cast<int>(std::floor(new_mouse_xy.getX()));
    cell_y = static_cast<int>(std::floor(new_mouse_xy.getY()));
}

int EventMouse::getCellX() const { return cell_x; }

int EventMouse::getCellY() const { return cell_y; }

// To give a cell that differs from the position, call this after setMousePosition, which would
// overwrite it.
void EventMouse::setMouseCell(int new_cell_x, int new_cell_y) {
    cell_x = new_cell_x;
    cell_y = new_cell_y;
}

int EventMouse::getWheel() const { return wheel; }

void EventMouse::setWheel(int new_wheel) { wheel = new_wheel; }

}  // namespace zk
