#include "InputState.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "LogManager.h"
#include "WindowKeyCodes.h"

#include <algorithm>  // std::max
#include <chrono>
#include <thread>

namespace zk {

namespace {

const Mouse::Button BUTTONS[] = {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE};

}  // namespace

InputState::InputState()
    : held_from_repeat(false),
      buttons_down{false, false, false},
      pointer_known(false),
      pointer_modifiers(0),
      waits(0) {}

void InputState::push(const RawInput &raw) { queue.push_back(raw); }

void InputState::setHeldFromRepeat(bool on) { held_from_repeat = on; }

InputState::KeyState *InputState::stateOf(Keyboard::Key key) {
    return key >= 0 && key < KEY_SLOTS ? &keys[key] : nullptr;
}

const InputState::KeyState *InputState::stateOf(Keyboard::Key key) const {
    return key >= 0 && key < KEY_SLOTS ? &keys[key] : nullptr;
}

bool InputState::isDown(Keyboard::Key key) const {
    const KeyState *p_state = stateOf(key);
    return p_state && p_state->down;
}

int InputState::modifiersDown() const {
    int modifiers = 0;
    if (isDown(Keyboard::LEFTSHIFT) || isDown(Keyboard::RIGHTSHIFT)) modifiers |= SHIFT_MODIFIER;
    if (isDown(Keyboard::LEFTCONTROL) || isDown(Keyboard::RIGHTCONTROL)) modifiers |= CTRL_MODIFIER;
    if (isDown(Keyboard::LEFTALT) || isDown(Keyboard::RIGHTALT)) modifiers |= ALT_MODIFIER;
    return modifiers;
}

int InputState::resolved(int modifiers) const {
    return modifiers == RawInput::MODIFIERS_FROM_KEYS ? modifiersDown() : modifiers;
}

int InputState::poll(const Sink &send) {
    int result = readDevice();
    if (sendQueued(send) < 0) return -1;
    return result < 0 ? -1 : 0;
}

int InputState::sendQueued(const Sink &send) {
    unsigned waits_before = waits;
    // One at a time off the front: a handler may pause and wait for a key, and that wait reads what
    // is still queued before the device.
    while (!queue.empty()) {
        RawInput raw = queue.front();
        queue.pop_front();
        // What is still queued waits for a later step; no held state is reported this step.
        if (raw.kind == RawInput::CLOSED) return -1;
        take(raw, send);
        // The wait took what was queued and forgot what was held.
        if (waits != waits_before) return 0;
    }
    sendHeld(send);
    return 0;
}

void InputState::take(const RawInput &raw, const Sink &send) {
    switch (raw.kind) {
        case RawInput::KEY_DOWN:
        case RawInput::KEY_UP: {
            bool pressed = raw.kind == RawInput::KEY_DOWN;
            EventKeyboard keyboard;
            keyboard.setKey(raw.key);
            keyboard.setKeyboardAction(pressed ? KEY_PRESSED : KEY_RELEASED);
            keyboard.setModifiers(resolved(raw.modifiers));
            if (KeyState *p_state = stateOf(raw.key)) {
                // An auto-repeat comes as presses without releases between them.
                bool repeat = pressed && (raw.repeat || p_state->down);
                keyboard.setRepeat(repeat);
                p_state->repeated = pressed && (repeat || p_state->repeated);
                p_state->down = pressed;
                p_state->modifiers = keyboard.getModifiers();
            } else {
                keyboard.setRepeat(pressed && raw.repeat);
            }
            send(&keyboard);
            break;
        }
        case RawInput::CHARACTER: {
            EventText text(raw.character);
            // Enter, Backspace, Tab and Escape come as keys; text is what they type around.
            if (text.getCode() < 0x20 || (text.getCode() >= 0x7f && text.getCode() < 0xa0)) break;
            // Alt with a key is a command, as in a terminal, which sends no text for it.
            if (modifiersDown() & ALT_MODIFIER) break;
            send(&text);
            break;
        }
        case RawInput::POINTER_MOVED:
        case RawInput::BUTTON_DOWN:
        case RawInput::BUTTON_UP:
        case RawInput::WHEEL: {
            pointer = raw.position;
            pointer_known = true;
            pointer_modifiers = raw.modifiers;
            EventMouse mouse;
            mouse.setMousePosition(raw.position);
            mouse.setModifiers(resolved(raw.modifiers));
            if (raw.kind == RawInput::POINTER_MOVED) {
                mouse.setMouseAction(MOVED);
            } else if (raw.kind == RawInput::WHEEL) {
                mouse.setMouseAction(WHEEL);
                mouse.setWheel(raw.wheel);
            } else if (raw.kind == RawInput::BUTTON_DOWN) {
                mouse.setMouseAction(CLICKED);
                mouse.setMouseButton(raw.button);
                if (raw.button >= 0 && raw.button < 3) buttons_down[raw.button] = true;
            } else {
                mouse.setMouseAction(RELEASED);
                // A release that does not say which button went up: every one that was down did.
                for (Mouse::Button button : BUTTONS) {
                    bool this_one = raw.button == button;
                    if (!this_one && (raw.button != Mouse::UNDEFINED_MOUSE_BUTTON || !buttons_down[button]))
                        continue;
                    buttons_down[button] = false;
                    mouse.setMouseButton(button);
                    send(&mouse);
                }
                // An extra button, which the engine does not name, still says it went up.
                if (raw.button != Mouse::UNDEFINED_MOUSE_BUTTON && (raw.button < 0 || raw.button >= 3)) {
                    mouse.setMouseButton(raw.button);
                    send(&mouse);
                }
                break;
            }
            send(&mouse);
            break;
        }
        case RawInput::RESIZE: {
            EventResize resize(raw.width, raw.height, raw.columns, raw.rows);
            send(&resize);
            break;
        }
        case RawInput::FOCUS_LOST: releaseEverything(send); break;
        case RawInput::CLOSED: break;
    }
}

void InputState::releaseEverything(const Sink &send) {
    // The keys and buttons let go elsewhere send their releases there: those the device no longer
    // holds are released here, so that nothing stays down for the game.
    for (int key = 0; key < KEY_SLOTS; key++) {
        if (!keys[key].down || stillDown(static_cast<Keyboard::Key>(key))) continue;
        keys[key] = KeyState();
        EventKeyboard keyboard;
        keyboard.setKey(static_cast<Keyboard::Key>(key));
        keyboard.setKeyboardAction(KEY_RELEASED);
        send(&keyboard);
    }
    for (Mouse::Button button : BUTTONS) {
        if (!buttons_down[button] || stillDown(button)) continue;
        buttons_down[button] = false;
        EventMouse mouse;
        mouse.setMouseAction(RELEASED);
        mouse.setMouseButton(button);
        mouse.setMousePosition(pointer);
        send(&mouse);
    }
}

void InputState::sendHeld(const Sink &send) const {
    EventMouse held_button;
    held_button.setMouseAction(PRESSED);
    held_button.setMousePosition(pointer);
    held_button.setModifiers(resolved(pointer_modifiers));
    for (Mouse::Button button : BUTTONS) {
        if (!buttons_down[button]) continue;
        held_button.setMouseButton(button);
        send(&held_button);
    }
    size_t count = 0;
    const WindowKeyCode *p_order = heldKeyOrder(count);
    for (size_t i = 0; i < count; i++) {
        const KeyState *p_state = stateOf(p_order[i].key);
        if (!p_state || !p_state->down || (held_from_repeat && !p_state->repeated)) continue;
        EventKeyboard held;
        held.setKey(p_order[i].key);
        held.setKeyboardAction(KEY_DOWN);
        held.setModifiers(p_state->modifiers);
        send(&held);
    }
}

bool InputState::getPointer(Vector &view_pos) const {
    if (pointer_known) view_pos = pointer;
    return pointer_known;
}

void InputState::waitForDevice() {
    // Ten milliseconds is too short for a player to notice and leaves the processor nearly idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int InputState::waitForKey(const std::function<bool()> &give_up, int held_key) {
    // Everything but a key press is dropped while waiting, the close button included. The held key
    // is still down: until it is released, presses of it are the keyboard's auto-repeat (a slow step
    // can hold a tap past the repeat delay), not a player asking to go on.
    Keyboard::Key held = static_cast<Keyboard::Key>(held_key);
    bool still_held = held != Keyboard::UNDEFINED_KEY;
    waits++;
    startWaiting(held);
    int result = -1;
    for (;;) {
        if (give_up && give_up()) break;
        // What was queued before the wait comes first: the rest of the step that paused.
        bool gone = readDevice() < 0;
        std::deque<RawInput> ready;
        ready.swap(queue);
        bool pressed = false;
        for (const RawInput &raw : ready) {
            if (raw.kind == RawInput::KEY_UP && raw.key == held) still_held = false;
            if (raw.kind != RawInput::KEY_DOWN || (raw.key == held && still_held)) continue;
            LogManager::getInstance().writeLog(10, "Pause::eventHandler(): Keypress (%d)",
                                               static_cast<int>(raw.key));
            pressed = true;
            break;
        }
        if (pressed) {
            result = 0;
            break;
        }
        if (gone || !canWait()) break;
        waitForDevice();
    }
    stopWaiting();
    // The keys held before are forgotten, as the events that would release them were dropped.
    queue.clear();
    forgetKeysDown();
    for (bool &down : buttons_down) down = false;
    return result;
}

bool InputState::waitForInput(int timeout_ms, const std::function<bool()> &give_up) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
    for (;;) {
        if (give_up && give_up()) return true;
        // What is read stays queued, in order, for the poll that follows.
        if (readDevice() < 0 || !queue.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (canWait()) {
            waitForDevice();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void InputState::forgetKeysDown() {
    for (KeyState &state : keys) state = KeyState();
}

}  // namespace zk
