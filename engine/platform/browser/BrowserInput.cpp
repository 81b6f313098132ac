#include "BrowserInput.h"

#include "BrowserDisplay.h"
#include "BrowserKeys.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "LogManager.h"

#include <emscripten.h>

#include <algorithm>  // std::max

namespace zk {

extern "C" {
int zk_browser_next_event(double *out, char *code, int code_size);
int zk_browser_pointer(double *out);
}

namespace {

// Raw event types, as zelkor-browser.js numbers them.
enum RawType {
    KEY_DOWN_RAW = 1,
    KEY_UP_RAW,
    TEXT_RAW,
    MOVE_RAW,
    BUTTON_DOWN_RAW,
    BUTTON_UP_RAW,
    WHEEL_RAW,
    RESIZE_RAW
};

Mouse::Button buttonOf(int browser_button) {
    switch (browser_button) {
        case 0: return Mouse::LEFT;
        case 1: return Mouse::MIDDLE;
        case 2: return Mouse::RIGHT;
        default: return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

}  // namespace

BrowserInput::BrowserInput(BrowserDisplay &display) : display(display), buttons_down(0), mouse_modifiers(0) {
    LogManager::getInstance().writeLog(2, "InputManager::startUp(): Keyboard repeat enabled.");
}

bool BrowserInput::nextEvent(RawEvent &raw) const {
    double out[8] = {};
    char code[64] = {};
    if (!zk_browser_next_event(out, code, sizeof code)) return false;
    raw.type = static_cast<int>(out[0]);
    raw.modifiers = static_cast<int>(out[1]) & (SHIFT_MODIFIER | CTRL_MODIFIER | ALT_MODIFIER);
    raw.value = out[2];
    raw.x = out[3];
    raw.y = out[4];
    raw.width = out[5];
    raw.height = out[6];
    raw.code = code;
    return true;
}

int BrowserInput::poll(const Sink &send) {
    RawEvent raw;
    while (nextEvent(raw)) sendEvent(raw, send);
    sendHeld(send);
    return 0;
}

void BrowserInput::sendEvent(const RawEvent &raw, const Sink &send) {
    switch (raw.type) {
        case KEY_DOWN_RAW:
        case KEY_UP_RAW: sendKey(raw, send); break;
        case TEXT_RAW: {
            // The page hands over whole code points; anything else is not a character.
            if (!(raw.value >= 0 && raw.value <= 0x10ffff)) break;
            EventText text(static_cast<char32_t>(raw.value));
            // Enter, Backspace, Tab and Escape come as keys; Alt with a key is a command.
            if (text.getCode() < 0x20 || (text.getCode() >= 0x7f && text.getCode() < 0xa0)) break;
            if (modifiersDown() & ALT_MODIFIER) break;
            send(&text);
            break;
        }
        case MOVE_RAW:
        case BUTTON_DOWN_RAW:
        case BUTTON_UP_RAW:
        case WHEEL_RAW: sendMouse(raw, send); break;
        case RESIZE_RAW: sendResize(raw, send); break;
        default: break;
    }
}

void BrowserInput::sendKey(const RawEvent &raw, const Sink &send) {
    int key = engineKeyOfBrowserCode(raw.code);
    if (key == Keyboard::UNDEFINED_KEY) return;
    bool pressed = raw.type == KEY_DOWN_RAW;
    EventKeyboard keyboard;
    keyboard.setKey(static_cast<Keyboard::Key>(key));
    keyboard.setModifiers(raw.modifiers);
    keyboard.setKeyboardAction(pressed ? KEY_PRESSED : KEY_RELEASED);
    // The browser's auto-repeat sends presses without releases between them.
    keyboard.setRepeat(pressed && keys_down.count(key) > 0);
    if (pressed) {
        keys_down.insert(key);
    } else {
        keys_down.erase(key);
    }
    send(&keyboard);
}

int BrowserInput::modifiersDown() const {
    int modifiers = 0;
    if (keys_down.count(Keyboard::LEFTSHIFT) || keys_down.count(Keyboard::RIGHTSHIFT))
        modifiers |= SHIFT_MODIFIER;
    if (keys_down.count(Keyboard::LEFTCONTROL) || keys_down.count(Keyboard::RIGHTCONTROL))
        modifiers |= CTRL_MODIFIER;
    if (keys_down.count(Keyboard::LEFTALT) || keys_down.count(Keyboard::RIGHTALT)) modifiers |= ALT_MODIFIER;
    return modifiers;
}

void BrowserInput::sendMouse(const RawEvent &raw, const Sink &send) {
    if (!(raw.x == raw.x) || !(raw.y == raw.y)) return;
    EventMouse mouse;
    mouse.setModifiers(raw.modifiers);
    mouse_modifiers = raw.modifiers;
    switch (raw.type) {
        case MOVE_RAW: mouse.setMouseAction(MOVED); break;
        case WHEEL_RAW:
            mouse.setMouseAction(WHEEL);
            mouse.setWheel(raw.value > 0 ? 1 : -1);
            break;
        default: {
            Mouse::Button button = buttonOf(static_cast<int>(raw.value));
            bool pressed = raw.type == BUTTON_DOWN_RAW;
            mouse.setMouseAction(pressed ? CLICKED : RELEASED);
            mouse.setMouseButton(button);
            if (button != Mouse::UNDEFINED_MOUSE_BUTTON) {
                if (pressed) {
                    buttons_down |= 1 << button;
                } else {
                    buttons_down &= ~(1 << button);
                }
            }
            break;
        }
    }
    mouse.setMousePosition(Vector(static_cast<float>(raw.x), static_cast<float>(raw.y)));
    send(&mouse);
}

void BrowserInput::sendResize(const RawEvent &raw, const Sink &send) const {
    int width = static_cast<int>(raw.width), height = static_cast<int>(raw.height);
    if (width < 1 || height < 1) return;
    const DisplayGeometry &grid = display.getGeometry();
    // Whole cells of the configured size, as the window counts them.
    long columns = static_cast<long>(width) * grid.horizontal_chars / std::max(1, grid.horizontal_pixels);
    long rows = static_cast<long>(height) * grid.vertical_chars / std::max(1, grid.vertical_pixels);
    EventResize resize(width, height, static_cast<int>(columns), static_cast<int>(rows));
    send(&resize);
}

void BrowserInput::sendHeld(const Sink &send) const {
    Vector pointer;
    if (buttons_down != 0 && getPointer(pointer)) {
        EventMouse mouse;
        mouse.setMouseAction(PRESSED);
        mouse.setModifiers(modifiersDown());
        mouse.setMousePosition(pointer);
        for (Mouse::Button button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE}) {
            if (!(buttons_down & (1 << button))) continue;
            mouse.setMouseButton(button);
            send(&mouse);
        }
    }
    int modifiers = modifiersDown();
    for (int i = 0; i < heldKeyCount(); i++) {
        int key = heldKeyAt(i);
        if (!keys_down.count(key)) continue;
        EventKeyboard keyboard;
        keyboard.setKey(static_cast<Keyboard::Key>(key));
        keyboard.setKeyboardAction(KEY_DOWN);
        keyboard.setModifiers(modifiers);
        send(&keyboard);
    }
}

bool BrowserInput::getPointer(Vector &view_pos) const {
    double at[2];
    if (!zk_browser_pointer(at)) return false;
    view_pos = Vector(static_cast<float>(at[0]), static_cast<float>(at[1]));
    return true;
}

int BrowserInput::waitForKey(const std::function<bool()> &give_up, int held_key) {
    // Everything but a key press is dropped while waiting; the page gets the processor back between
    // looks, so it stays responsive (and its hooks answer) while the game waits.
    bool held = true;
    for (;;) {
        RawEvent raw;
        while (nextEvent(raw)) {
            bool key_event = raw.type == KEY_DOWN_RAW || raw.type == KEY_UP_RAW;
            bool is_held_key = key_event && engineKeyOfBrowserCode(raw.code) == held_key;
            if (raw.type == KEY_UP_RAW && is_held_key) held = false;
            if (raw.type != KEY_DOWN_RAW || (is_held_key && held)) continue;
            if (engineKeyOfBrowserCode(raw.code) == Keyboard::UNDEFINED_KEY) continue;
            LogManager::getInstance().writeLog(10, "Pause::eventHandler(): Keypress (%s)", raw.code.c_str());
            forgetKeysDown();
            return 0;
        }
        if (give_up && give_up()) {
            forgetKeysDown();
            return -1;
        }
        emscripten_sleep(10);
    }
}

void BrowserInput::forgetKeysDown() { keys_down.clear(); }

}  // namespace zk
