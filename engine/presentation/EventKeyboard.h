#pragma once

#include "Event.h"

#include <string>

namespace zk {

namespace Keyboard {
// The engine's keys. Keys with no entry here are reported as their SFML code + 97, so the type
// holds any int.
enum Key : int {
    UNDEFINED_KEY = -1,
    SPACE,
    RETURN,
    ESCAPE,
    TAB,
    LEFTARROW,
    RIGHTARROW,
    UPARROW,
    DOWNARROW,
    PAUSE,
    MINUS,
    PLUS,
    TILDE,
    PERIOD,
    COMMA,
    SLASH,
    EQUAL,
    BACKSLASH,
    MULTIPLY,
    QUOTE,
    SEMICOLON,
    LEFTCONTROL,
    RIGHTCONTROL,
    LEFTSHIFT,
    RIGHTSHIFT,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    NUM1,
    NUM2,
    NUM3,
    NUM4,
    NUM5,
    NUM6,
    NUM7,
    NUM8,
    NUM9,
    NUM0,
    BACKSPACE,
};
}  // namespace Keyboard

// What happened to a key.
enum EventKeyboardAction : int {
    UNDEFINED_KEYBOARD_ACTION = -1,
    KEY_PRESSED,   // went down
    KEY_RELEASED,  // came up
    KEY_DOWN,      // is held; reported every step
};

// The character a key types (" ", "A", "7", ...), or "" for keys that type none.
std::string toString(Keyboard::Key key);

// A key press, release or hold, sent by the input manager to objects registered for "zk-keyboard".
class EventKeyboard : public Event {
  public:
    // Undefined key and action.
    EventKeyboard();
    EventKeyboard(const EventKeyboard &other);
    EventKeyboard &operator=(const EventKeyboard &other) = default;

    virtual void setKey(Keyboard::Key new_key);
    virtual Keyboard::Key getKey() const;
    virtual void setKeyboardAction(EventKeyboardAction new_action);
    virtual EventKeyboardAction getKeyboardAction() const;

  private:
    Keyboard::Key key_val;
    EventKeyboardAction keyboard_action;
};

}  // namespace zk
