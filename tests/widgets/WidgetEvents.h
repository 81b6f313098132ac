#pragma once

// Events as a player makes them, for feeding widgets in tests: a typed letter comes as a window
// sends it, its key's press, the text, then the release.

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventText.h"
#include "Utf8.h"
#include "Widget.h"

#include <string>

namespace zktest {

inline zk::EventKeyboard keyEvent(zk::Keyboard::Key key, zk::EventKeyboardAction action = zk::KEY_PRESSED,
                                  int modifiers = 0) {
    zk::EventKeyboard event;
    event.setKey(key);
    event.setKeyboardAction(action);
    event.setModifiers(modifiers);
    return event;
}

// Presses and releases key; returns whether the widget took the press.
template <class W>
bool tap(W &widget, zk::Keyboard::Key key, int modifiers = 0) {
    zk::EventKeyboard press = keyEvent(key, zk::KEY_PRESSED, modifiers);
    bool taken = widget.handle(&press);
    zk::EventKeyboard release = keyEvent(key, zk::KEY_RELEASED);
    widget.handle(&release);
    return taken;
}

// The key that types a lower-case ASCII letter or digit, or UNDEFINED_KEY.
inline zk::Keyboard::Key keyOf(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return static_cast<zk::Keyboard::Key>(zk::Keyboard::A + (ch - U'a'));
    if (ch >= U'A' && ch <= U'Z') return static_cast<zk::Keyboard::Key>(zk::Keyboard::A + (ch - U'A'));
    if (ch == U' ') return zk::Keyboard::SPACE;
    return zk::Keyboard::UNDEFINED_KEY;
}

// Types utf8 as a window does: for a character with a key, the key's press, the text, the
// release; for others (é, 中) the text alone. Returns how many of the events the widget took.
template <class W>
int type(W &widget, const std::string &utf8) {
    int taken = 0;
    for (char32_t ch : zk::decodeUtf8(utf8)) {
        zk::Keyboard::Key key = keyOf(ch);
        int shift = ch >= U'A' && ch <= U'Z' ? zk::SHIFT_MODIFIER : 0;
        zk::EventKeyboard press = keyEvent(key, zk::KEY_PRESSED, shift);
        if (key != zk::Keyboard::UNDEFINED_KEY && widget.handle(&press)) taken++;
        zk::EventText text(ch);
        if (widget.handle(&text)) taken++;
        zk::EventKeyboard release = keyEvent(key, zk::KEY_RELEASED);
        if (key != zk::Keyboard::UNDEFINED_KEY && widget.handle(&release)) taken++;
    }
    return taken;
}

inline zk::EventMouse mouseEvent(zk::EventMouseAction action, int x, int y, int wheel = 0) {
    zk::EventMouse event;
    event.setMouseAction(action);
    event.setMouseButton(action == zk::WHEEL ? zk::Mouse::UNDEFINED_MOUSE_BUTTON : zk::Mouse::LEFT);
    event.setMousePosition(zk::Vector(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    event.setWheel(wheel);
    return event;
}

}  // namespace zktest
