#pragma once

#include "Event.h"
#include "ModifierKeys.h"

#include <string>

namespace zk {

namespace Keyboard {
// The engine's keys, the same in a window and a terminal. The keys named after BACKSPACE keep the
// numbers they had when they were reported as a window code + 97, so that handlers and recordings
// written then still work; a key with no name here still comes as such a number, so the type holds
// any int.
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
    LEFTALT = 136,
    RIGHTALT = 140,
    LEFTBRACKET = 143,
    RIGHTBRACKET = 144,
    PAGEUP = 158,
    PAGEDOWN = 159,
    END = 160,
    HOME = 161,
    INSERT = 162,
    DELETE = 163,
    DIVIDE = 167,  // the keypad's
    NUMPAD0 = 172,
    NUMPAD1,
    NUMPAD2,
    NUMPAD3,
    NUMPAD4,
    NUMPAD5,
    NUMPAD6,
    NUMPAD7,
    NUMPAD8,
    NUMPAD9,
    F13,
    F14,
    F15,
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
// A key held down sends one press, then more presses marked as repeats at the system's repeat rate,
// then a release; KEY_DOWN comes every step while the key is known to be held.
class EventKeyboard : public Event, public ModifierKeys {
  public:
    // Undefined key and action.
    EventKeyboard();
    EventKeyboard(const EventKeyboard &other);
    EventKeyboard &operator=(const EventKeyboard &other) = default;

    virtual void setKey(Keyboard::Key new_key);
    virtual Keyboard::Key getKey() const;
    virtual void setKeyboardAction(EventKeyboardAction new_action);
    virtual EventKeyboardAction getKeyboardAction() const;

    // Whether this press is the key's auto-repeat rather than its first press (false for other
    // actions).
    bool isRepeat() const;
    void setRepeat(bool new_repeat);
    // The modifier keys held with it: getModifiers(), isShift(), isCtrl(), isAlt() (ModifierKeys.h).

  private:
    Keyboard::Key key_val;
    EventKeyboardAction keyboard_action;
    bool repeat;
};

}  // namespace zk
