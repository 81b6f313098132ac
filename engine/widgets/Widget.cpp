#include "Widget.h"

#include "EventKeyboard.h"

namespace zk {

bool Widget::isTypingKey(const EventKeyboard &key) {
    // With Ctrl or Alt a letter is a command: no text comes with it.
    if (key.isCtrl() || key.isAlt()) return false;
    Keyboard::Key k = key.getKey();
    if (!toString(k).empty()) return true;
    return (k >= Keyboard::NUMPAD0 && k <= Keyboard::NUMPAD9) || k == Keyboard::DIVIDE ||
           k == Keyboard::LEFTBRACKET || k == Keyboard::RIGHTBRACKET;
}

const EventKeyboard *Widget::pressedKey(const Event *p_event) {
    if (!p_event || p_event->getType() != KEYBOARD_EVENT) return nullptr;
    auto p_key = static_cast<const EventKeyboard *>(p_event);
    return p_key->getKeyboardAction() == KEY_PRESSED ? p_key : nullptr;
}

}  // namespace zk
