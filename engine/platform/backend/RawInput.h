#pragma once

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "Vector.h"

namespace zk {

// One thing a device reported, before any input state: a key went down (perhaps as its
// auto-repeat) or up, a character was typed, the pointer moved, a button went down or up, the wheel
// turned, the picture was resized, the window lost the keyboard (or has it back: either way, what
// the device no longer holds down is released), or the player closed the window.
// A backend pushes these (InputState::push); the input state makes the engine's events of them.
struct RawInput {
    enum Kind {
        KEY_DOWN,
        KEY_UP,
        CHARACTER,
        POINTER_MOVED,
        BUTTON_DOWN,
        BUTTON_UP,
        WHEEL,
        RESIZE,
        FOCUS_LOST,
        CLOSED,
    };
    // The modifiers field's value that means "as the modifier keys pushed so far say" (a window's
    // pointer events carry none of their own).
    static const int MODIFIERS_FROM_KEYS = -1;

    Kind kind = KEY_DOWN;
    // KEY_DOWN, KEY_UP.
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    // KEY_DOWN: the device says this is the key's auto-repeat. A press of a key already down is
    // taken as one anyway.
    bool repeat = false;
    // Keys, buttons, pointer and wheel: a mask of Modifier values, or MODIFIERS_FROM_KEYS.
    int modifiers = 0;
    // CHARACTER: the character typed.
    char32_t character = 0;
    // BUTTON_DOWN, BUTTON_UP (UNDEFINED_MOUSE_BUTTON on BUTTON_UP: every button that is down).
    Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
    // Pointer, buttons and wheel: where, in view cells.
    Vector position;
    // WHEEL: 1 per notch up, -1 per notch down.
    int wheel = 0;
    // RESIZE: the new size in pixels and in whole cells.
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;

    // The raw inputs a backend pushes, made in one line each.
    static RawInput keyDown(Keyboard::Key key, int modifiers, bool repeat = false) {
        RawInput raw = of(KEY_DOWN);
        raw.key = key;
        raw.modifiers = modifiers;
        raw.repeat = repeat;
        return raw;
    }
    static RawInput keyUp(Keyboard::Key key, int modifiers) {
        RawInput raw = of(KEY_UP);
        raw.key = key;
        raw.modifiers = modifiers;
        return raw;
    }
    static RawInput typed(char32_t character) {
        RawInput raw = of(CHARACTER);
        raw.character = character;
        return raw;
    }
    // A pointer move, button or wheel turn (kind says which).
    static RawInput pointer(Kind kind, Vector position, int modifiers,
                            Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON, int wheel = 0) {
        RawInput raw = of(kind);
        raw.position = position;
        raw.modifiers = modifiers;
        raw.button = button;
        raw.wheel = wheel;
        return raw;
    }
    static RawInput resize(int width, int height, int columns, int rows) {
        RawInput raw = of(RESIZE);
        raw.width = width;
        raw.height = height;
        raw.columns = columns;
        raw.rows = rows;
        return raw;
    }
    static RawInput of(Kind kind) {
        RawInput raw;
        raw.kind = kind;
        return raw;
    }
};

}  // namespace zk
