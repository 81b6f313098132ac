#pragma once

#include "EventKeyboard.h"

#include <cstddef>

namespace zk {

// The engine's numbering of window key codes (SFML 2's: A is 0, Pause 100), which key events,
// InputManager::toEventKeyboard and recordings keep in every build, with or without a window.
struct WindowKeyCode {
    Keyboard::Key key;
    int window_code;
};

// The named keys that are reported held, in the order the held-key report sends them. F11 and F12
// are named but never reported held; every other key is its window code + 97.
const WindowKeyCode *heldKeyOrder(size_t &count);
// The engine key of a window key code: its name, or the code + 97 (the number it always had).
int engineKeyOf(int window_code);
// The window key code of an engine key (engineKeyOf's inverse), -1 for a key no window code gives.
int windowCodeOf(int engine_key);

}  // namespace zk
