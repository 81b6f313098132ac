/*
 * Carries one mouse report as plain values: it starts undefined, and each setter stores its
 * argument unchecked and on its own, so a sender sets action, button and position separately.
 */
#include "EventMouse.h"

namespace zk {

EventMouse::EventMouse()
    : mouse_action(UNDEFINED_MOUSE_ACTION), mouse_button(Mouse::UNDEFINED_MOUSE_BUTTON), mouse_xy() {
    // The base part is built first, so the type is set here, replacing whatever Event's
    // constructor left.
    setType(MOUSE_EVENT);
}

EventMouseAction EventMouse::getMouseAction() const { return mouse_action; }

void EventMouse::setMouseAction(EventMouseAction new_mouse_action) { mouse_action = new_mouse_action; }

Mouse::Button EventMouse::getMouseButton() const { return mouse_button; }

void EventMouse::setMouseButton(Mouse::Button new_mouse_button) { mouse_button = new_mouse_button; }

Vector EventMouse::getMousePosition() const { return mouse_xy; }

void EventMouse::setMousePosition(Vector new_mouse_xy) { mouse_xy = new_mouse_xy; }

}  // namespace zk
