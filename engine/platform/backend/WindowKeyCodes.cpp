#include "WindowKeyCodes.h"

namespace zk {

namespace {

// SFML 2's codes of the two function keys that are named but not in the held-key order.
const int WINDOW_F11 = 95;
const int WINDOW_F12 = 96;

const WindowKeyCode HELD_KEY_ORDER[] = {
    {Keyboard::UPARROW, 73},       // Up
    {Keyboard::DOWNARROW, 74},     // Down
    {Keyboard::LEFTARROW, 71},     // Left
    {Keyboard::RIGHTARROW, 72},    // Right
    {Keyboard::SPACE, 57},         // Space
    {Keyboard::RETURN, 58},        // Enter
    {Keyboard::TAB, 60},           // Tab
    {Keyboard::ESCAPE, 36},        // Escape
    {Keyboard::PAUSE, 100},        // Pause
    {Keyboard::MINUS, 68},         // Subtract
    {Keyboard::PLUS, 67},          // Add
    {Keyboard::TILDE, 54},         // Tilde
    {Keyboard::PERIOD, 50},        // Period
    {Keyboard::COMMA, 49},         // Comma
    {Keyboard::SLASH, 52},         // Slash
    {Keyboard::EQUAL, 55},         // Equal
    {Keyboard::BACKSLASH, 53},     // Backslash
    {Keyboard::MULTIPLY, 69},      // Multiply
    {Keyboard::QUOTE, 51},         // Quote
    {Keyboard::SEMICOLON, 48},     // Semicolon
    {Keyboard::LEFTCONTROL, 37},   // LControl
    {Keyboard::RIGHTCONTROL, 41},  // RControl
    {Keyboard::LEFTSHIFT, 38},     // LShift
    {Keyboard::RIGHTSHIFT, 42},    // RShift
    {Keyboard::F1, 85},            // F1
    {Keyboard::F2, 86},            // F2
    {Keyboard::F3, 87},            // F3
    {Keyboard::F4, 88},            // F4
    {Keyboard::F5, 89},            // F5
    {Keyboard::F6, 90},            // F6
    {Keyboard::F7, 91},            // F7
    {Keyboard::F8, 92},            // F8
    {Keyboard::F9, 93},            // F9
    {Keyboard::F10, 94},           // F10
    {Keyboard::A, 0},              // A
    {Keyboard::B, 1},              // B
    {Keyboard::C, 2},              // C
    {Keyboard::D, 3},              // D
    {Keyboard::E, 4},              // E
    {Keyboard::F, 5},              // F
    {Keyboard::G, 6},              // G
    {Keyboard::H, 7},              // H
    {Keyboard::I, 8},              // I
    {Keyboard::J, 9},              // J
    {Keyboard::K, 10},             // K
    {Keyboard::L, 11},             // L
    {Keyboard::M, 12},             // M
    {Keyboard::N, 13},             // N
    {Keyboard::O, 14},             // O
    {Keyboard::P, 15},             // P
    {Keyboard::Q, 16},             // Q
    {Keyboard::R, 17},             // R
    {Keyboard::S, 18},             // S
    {Keyboard::T, 19},             // T
    {Keyboard::U, 20},             // U
    {Keyboard::V, 21},             // V
    {Keyboard::W, 22},             // W
    {Keyboard::X, 23},             // X
    {Keyboard::Y, 24},             // Y
    {Keyboard::Z, 25},             // Z
    {Keyboard::NUM1, 27},          // Num1
    {Keyboard::NUM2, 28},          // Num2
    {Keyboard::NUM3, 29},          // Num3
    {Keyboard::NUM4, 30},          // Num4
    {Keyboard::NUM5, 31},          // Num5
    {Keyboard::NUM6, 32},          // Num6
    {Keyboard::NUM7, 33},          // Num7
    {Keyboard::NUM8, 34},          // Num8
    {Keyboard::NUM9, 35},          // Num9
    {Keyboard::NUM0, 26},          // Num0
    {Keyboard::BACKSPACE, 59},     // BackSpace
    {Keyboard::LEFTALT, 39},       // LAlt
    {Keyboard::RIGHTALT, 43},      // RAlt
    {Keyboard::LEFTBRACKET, 46},   // LBracket
    {Keyboard::RIGHTBRACKET, 47},  // RBracket
    {Keyboard::PAGEUP, 61},        // PageUp
    {Keyboard::PAGEDOWN, 62},      // PageDown
    {Keyboard::END, 63},           // End
    {Keyboard::HOME, 64},          // Home
    {Keyboard::INSERT, 65},        // Insert
    {Keyboard::DELETE, 66},        // Delete
    {Keyboard::DIVIDE, 70},        // Divide
    {Keyboard::NUMPAD0, 75},       // Numpad0
    {Keyboard::NUMPAD1, 76},       // Numpad1
    {Keyboard::NUMPAD2, 77},       // Numpad2
    {Keyboard::NUMPAD3, 78},       // Numpad3
    {Keyboard::NUMPAD4, 79},       // Numpad4
    {Keyboard::NUMPAD5, 80},       // Numpad5
    {Keyboard::NUMPAD6, 81},       // Numpad6
    {Keyboard::NUMPAD7, 82},       // Numpad7
    {Keyboard::NUMPAD8, 83},       // Numpad8
    {Keyboard::NUMPAD9, 84},       // Numpad9
};

}  // namespace

const WindowKeyCode *heldKeyOrder(size_t &count) {
    count = sizeof HELD_KEY_ORDER / sizeof HELD_KEY_ORDER[0];
    return HELD_KEY_ORDER;
}

int engineKeyOf(int window_code) {
    if (window_code == WINDOW_F11) return Keyboard::F11;
    if (window_code == WINDOW_F12) return Keyboard::F12;
    for (const WindowKeyCode &named : HELD_KEY_ORDER) {
        if (named.window_code == window_code) return named.key;
    }
    return window_code + 97;
}

int windowCodeOf(int engine_key) {
    if (engine_key == Keyboard::F11) return WINDOW_F11;
    if (engine_key == Keyboard::F12) return WINDOW_F12;
    for (const WindowKeyCode &named : HELD_KEY_ORDER) {
        if (named.key == engine_key) return named.window_code;
    }
    int code = engine_key - 97;
    return code >= -1 && engineKeyOf(code) == engine_key ? code : -1;
}

}  // namespace zk
