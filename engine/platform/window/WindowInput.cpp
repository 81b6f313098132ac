#include "WindowInput.h"

#include "Config.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "LogManager.h"
#include "WindowDisplay.h"
#include "WindowKeys.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/Window.hpp>

#include <algorithm>  // std::max, std::min
#include <chrono>
#include <thread>

namespace zk {

namespace {

// SFML codes for engine keys, in the order the held-key report sends them.
struct HeldKey {
    Keyboard::Key key;
    sf::Keyboard::Key sfml;
};

const HeldKey HELD_KEYS[] = {
    {Keyboard::UPARROW, sf::Keyboard::Up},
    {Keyboard::DOWNARROW, sf::Keyboard::Down},
    {Keyboard::LEFTARROW, sf::Keyboard::Left},
    {Keyboard::RIGHTARROW, sf::Keyboard::Right},
    {Keyboard::SPACE, sf::Keyboard::Space},
    {Keyboard::RETURN, sf::Keyboard::Enter},
    {Keyboard::TAB, sf::Keyboard::Tab},
    {Keyboard::ESCAPE, sf::Keyboard::Escape},
    {Keyboard::PAUSE, sf::Keyboard::Pause},
    {Keyboard::MINUS, sf::Keyboard::Subtract},
    {Keyboard::PLUS, sf::Keyboard::Add},
    {Keyboard::TILDE, sf::Keyboard::Tilde},
    {Keyboard::PERIOD, sf::Keyboard::Period},
    {Keyboard::COMMA, sf::Keyboard::Comma},
    {Keyboard::SLASH, sf::Keyboard::Slash},
    {Keyboard::EQUAL, sf::Keyboard::Equal},
    {Keyboard::BACKSLASH, sf::Keyboard::Backslash},
    {Keyboard::MULTIPLY, sf::Keyboard::Multiply},
    {Keyboard::QUOTE, sf::Keyboard::Quote},
    {Keyboard::SEMICOLON, sf::Keyboard::Semicolon},
    {Keyboard::LEFTCONTROL, sf::Keyboard::LControl},
    {Keyboard::RIGHTCONTROL, sf::Keyboard::RControl},
    {Keyboard::LEFTSHIFT, sf::Keyboard::LShift},
    {Keyboard::RIGHTSHIFT, sf::Keyboard::RShift},
    {Keyboard::F1, sf::Keyboard::F1},
    {Keyboard::F2, sf::Keyboard::F2},
    {Keyboard::F3, sf::Keyboard::F3},
    {Keyboard::F4, sf::Keyboard::F4},
    {Keyboard::F5, sf::Keyboard::F5},
    {Keyboard::F6, sf::Keyboard::F6},
    {Keyboard::F7, sf::Keyboard::F7},
    {Keyboard::F8, sf::Keyboard::F8},
    {Keyboard::F9, sf::Keyboard::F9},
    {Keyboard::F10, sf::Keyboard::F10},
    {Keyboard::A, sf::Keyboard::A},
    {Keyboard::B, sf::Keyboard::B},
    {Keyboard::C, sf::Keyboard::C},
    {Keyboard::D, sf::Keyboard::D},
    {Keyboard::E, sf::Keyboard::E},
    {Keyboard::F, sf::Keyboard::F},
    {Keyboard::G, sf::Keyboard::G},
    {Keyboard::H, sf::Keyboard::H},
    {Keyboard::I, sf::Keyboard::I},
    {Keyboard::J, sf::Keyboard::J},
    {Keyboard::K, sf::Keyboard::K},
    {Keyboard::L, sf::Keyboard::L},
    {Keyboard::M, sf::Keyboard::M},
    {Keyboard::N, sf::Keyboard::N},
    {Keyboard::O, sf::Keyboard::O},
    {Keyboard::P, sf::Keyboard::P},
    {Keyboard::Q, sf::Keyboard::Q},
    {Keyboard::R, sf::Keyboard::R},
    {Keyboard::S, sf::Keyboard::S},
    {Keyboard::T, sf::Keyboard::T},
    {Keyboard::U, sf::Keyboard::U},
    {Keyboard::V, sf::Keyboard::V},
    {Keyboard::W, sf::Keyboard::W},
    {Keyboard::X, sf::Keyboard::X},
    {Keyboard::Y, sf::Keyboard::Y},
    {Keyboard::Z, sf::Keyboard::Z},
    {Keyboard::NUM1, sf::Keyboard::Num1},
    {Keyboard::NUM2, sf::Keyboard::Num2},
    {Keyboard::NUM3, sf::Keyboard::Num3},
    {Keyboard::NUM4, sf::Keyboard::Num4},
    {Keyboard::NUM5, sf::Keyboard::Num5},
    {Keyboard::NUM6, sf::Keyboard::Num6},
    {Keyboard::NUM7, sf::Keyboard::Num7},
    {Keyboard::NUM8, sf::Keyboard::Num8},
    {Keyboard::NUM9, sf::Keyboard::Num9},
    {Keyboard::NUM0, sf::Keyboard::Num0},
    {Keyboard::BACKSPACE, sf::Keyboard::BackSpace},
    {Keyboard::LEFTALT, sf::Keyboard::LAlt},
    {Keyboard::RIGHTALT, sf::Keyboard::RAlt},
    {Keyboard::LEFTBRACKET, sf::Keyboard::LBracket},
    {Keyboard::RIGHTBRACKET, sf::Keyboard::RBracket},
    {Keyboard::PAGEUP, sf::Keyboard::PageUp},
    {Keyboard::PAGEDOWN, sf::Keyboard::PageDown},
    {Keyboard::END, sf::Keyboard::End},
    {Keyboard::HOME, sf::Keyboard::Home},
    {Keyboard::INSERT, sf::Keyboard::Insert},
    {Keyboard::DELETE, sf::Keyboard::Delete},
    {Keyboard::DIVIDE, sf::Keyboard::Divide},
    {Keyboard::NUMPAD0, sf::Keyboard::Numpad0},
    {Keyboard::NUMPAD1, sf::Keyboard::Numpad1},
    {Keyboard::NUMPAD2, sf::Keyboard::Numpad2},
    {Keyboard::NUMPAD3, sf::Keyboard::Numpad3},
    {Keyboard::NUMPAD4, sf::Keyboard::Numpad4},
    {Keyboard::NUMPAD5, sf::Keyboard::Numpad5},
    {Keyboard::NUMPAD6, sf::Keyboard::Numpad6},
    {Keyboard::NUMPAD7, sf::Keyboard::Numpad7},
    {Keyboard::NUMPAD8, sf::Keyboard::Numpad8},
    {Keyboard::NUMPAD9, sf::Keyboard::Numpad9},
};

// The engine button of an SFML button; the extra buttons have none.
Mouse::Button buttonOf(sf::Mouse::Button button) {
    switch (button) {
        case sf::Mouse::Left: return Mouse::LEFT;
        case sf::Mouse::Right: return Mouse::RIGHT;
        case sf::Mouse::Middle: return Mouse::MIDDLE;
        default: return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

// A keyboard event for a window key event with its modifiers, its action left undefined.
EventKeyboard keyboardOf(const sf::Event::KeyEvent &key_event) {
    EventKeyboard keyboard;
    keyboard.setKey(static_cast<Keyboard::Key>(engineKeyOf(key_event.code)));
    keyboard.setModifiers((key_event.shift ? SHIFT_MODIFIER : 0) | (key_event.control ? CTRL_MODIFIER : 0) |
                          (key_event.alt ? ALT_MODIFIER : 0));
    return keyboard;
}

}  // namespace

int engineKeyOf(int sfml_code) {
    // F11 and F12 are named but, unlike every other named key, never reported as held.
    if (sfml_code == sf::Keyboard::F11) return Keyboard::F11;
    if (sfml_code == sf::Keyboard::F12) return Keyboard::F12;
    for (const HeldKey &held : HELD_KEYS) {
        if (held.sfml == sfml_code) return held.key;
    }
    return sfml_code + 97;
}

WindowInput::WindowInput(WindowDisplay &display, sf::RenderWindow &window)
    : display(display), window(window), keys_down{}, full_screen(false), toggle_key_held(false) {
    // A held key sends repeated presses, which come marked as repeats.
    window.setKeyRepeatEnabled(true);
    LogManager::getInstance().writeLog(2, "InputManager::startUp(): Keyboard repeat enabled.");
}

Vector WindowInput::cellsOf(int pixel_x, int pixel_y) const {
    sf::Vector2f drawn = window.mapPixelToCoords(sf::Vector2i(pixel_x, pixel_y));
    const DisplayGeometry &grid = display.getGeometry();
    return Vector(drawn.x / grid.cellWidth(), drawn.y / grid.cellHeight());
}

int WindowInput::poll(const Sink &send) {
    sf::Event event;
    while (window.pollEvent(event)) {
        switch (event.type) {
            case sf::Event::Closed:
                LogManager::getInstance().writeLog(1, "InputManager::getInput(): Window close event. Setting game over.");
                // What is still queued waits for a later step; no state reports this step.
                return -1;
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: sendKey(event, send); break;
            case sf::Event::TextEntered: {
                char32_t code = event.text.unicode;
                // Without an input method the window library hands over a Latin-1 byte as a signed
                // char, so é comes as 0xFFFFFFE9: its low byte is the character.
                if (code > 0x10ffff) code &= 0xff;
                EventText text(code);
                // Enter, Backspace, Tab and Escape come as keys; text is what they type around.
                if (text.getCode() < 0x20 || (text.getCode() >= 0x7f && text.getCode() < 0xa0)) break;
                // Alt with a key is a command, as in a terminal, which sends no text for it.
                if (modifiersDown() & ALT_MODIFIER) break;
                send(&text);
                break;
            }
            case sf::Event::MouseMoved:
            case sf::Event::MouseButtonPressed:
            case sf::Event::MouseButtonReleased:
            case sf::Event::MouseWheelScrolled: sendMouse(event, send); break;
            case sf::Event::Resized: sendResize(event.size.width, event.size.height, send); break;
            default: break;
        }
    }
    sendHeldButtons(send);
    sendHeldKeys(send);
    return 0;
}

bool WindowInput::getPointer(Vector &view_pos) const {
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    sf::Vector2u size = window.getSize();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<int>(size.x) || pixel.y >= static_cast<int>(size.y))
        return false;
    view_pos = cellsOf(pixel.x, pixel.y);
    return true;
}

int WindowInput::waitForKey(const std::function<bool()> &give_up, int held_key) {
    // Everything but a key press is dropped while waiting, the close button included. The held key
    // is still down: until it is released, presses of it are the keyboard's auto-repeat (a slow step
    // can hold a tap past the repeat delay), not a player asking to go on.
    bool held = true;
    for (;;) {
        sf::Event event;
        while (window.pollEvent(event)) {
            bool key_event = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
            bool is_held_key = key_event && engineKeyOf(event.key.code) == held_key;
            if (event.type == sf::Event::KeyReleased && is_held_key) held = false;
            if (event.type != sf::Event::KeyPressed || (is_held_key && held)) continue;
            LogManager::getInstance().writeLog(10, "Pause::eventHandler(): Keypress (%d)",
                                               static_cast<int>(event.key.code));
            // The keys held before are forgotten, as the events that would release them were dropped.
            forgetKeysDown();
            return 0;
        }
        if (give_up && give_up()) {
            forgetKeysDown();
            return -1;
        }
        // Ten milliseconds is too short for a player to notice and leaves the processor nearly idle.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void WindowInput::forgetKeysDown() {
    for (bool &down : keys_down) down = false;
    toggle_key_held = false;
}

void WindowInput::sendKey(const sf::Event &event, const Sink &send) {
    bool pressed = event.type == sf::Event::KeyPressed;
    // Alt+Enter belongs to the window, not to the game: its press, its auto-repeat (which toggles
    // nothing) and its release.
    if (event.key.code == sf::Keyboard::Enter && (toggle_key_held || (pressed && event.key.alt))) {
        if (pressed && !toggle_key_held) toggleFullScreen(send);
        toggle_key_held = pressed;
        return;
    }
    EventKeyboard keyboard = keyboardOf(event.key);
    keyboard.setKeyboardAction(pressed ? KEY_PRESSED : KEY_RELEASED);
    int code = event.key.code;
    if (code >= 0 && code < sf::Keyboard::KeyCount) {
        // The window's auto-repeat sends presses without releases between them.
        keyboard.setRepeat(pressed && keys_down[code]);
        keys_down[code] = pressed;
    }
    send(&keyboard);
}

int WindowInput::modifiersDown() const {
    int modifiers = 0;
    if (keys_down[sf::Keyboard::LShift] || keys_down[sf::Keyboard::RShift]) modifiers |= SHIFT_MODIFIER;
    if (keys_down[sf::Keyboard::LControl] || keys_down[sf::Keyboard::RControl]) modifiers |= CTRL_MODIFIER;
    if (keys_down[sf::Keyboard::LAlt] || keys_down[sf::Keyboard::RAlt]) modifiers |= ALT_MODIFIER;
    return modifiers;
}

void WindowInput::sendMouse(const sf::Event &event, const Sink &send) const {
    EventMouse mouse;
    // From the key events read so far, not the keyboard's state now: a Ctrl held for the click may
    // be up again by the time the queue is read.
    mouse.setModifiers(modifiersDown());
    switch (event.type) {
        case sf::Event::MouseMoved:
            mouse.setMouseAction(MOVED);
            mouse.setMousePosition(cellsOf(event.mouseMove.x, event.mouseMove.y));
            break;
        case sf::Event::MouseWheelScrolled:
            // Sideways wheels mean nothing here.
            if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel || event.mouseWheelScroll.delta == 0)
                return;
            mouse.setMouseAction(WHEEL);
            mouse.setWheel(event.mouseWheelScroll.delta > 0 ? 1 : -1);
            mouse.setMousePosition(cellsOf(event.mouseWheelScroll.x, event.mouseWheelScroll.y));
            break;
        default:
            mouse.setMouseAction(event.type == sf::Event::MouseButtonPressed ? CLICKED : RELEASED);
            // The button comes from the event, not from the live state: a tap shorter than one
            // step is already up again when the queue is read.
            mouse.setMouseButton(buttonOf(event.mouseButton.button));
            mouse.setMousePosition(cellsOf(event.mouseButton.x, event.mouseButton.y));
            break;
    }
    send(&mouse);
}

void WindowInput::sendResize(unsigned width, unsigned height, const Sink &send) {
    if (width < 1 || height < 1) return;
    fitView();
    const DisplayGeometry &grid = display.getGeometry();
    // Whole cells of the configured size: 12.8 pixels wide is a cell, 12 is not.
    long columns = static_cast<long>(width) * grid.horizontal_chars / std::max(1, grid.horizontal_pixels);
    long rows = static_cast<long>(height) * grid.vertical_chars / std::max(1, grid.vertical_pixels);
    EventResize resize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(columns),
                       static_cast<int>(rows));
    send(&resize);
}

void WindowInput::fitView() {
    const DisplayGeometry &grid = display.getGeometry();
    float width = static_cast<float>(window.getSize().x), height = static_cast<float>(window.getSize().y);
    float picture_width = static_cast<float>(std::max(1, grid.horizontal_pixels));
    float picture_height = static_cast<float>(std::max(1, grid.vertical_pixels));
    if (width < 1 || height < 1) return;
    // The picture keeps its size in pixels and its cells their proportions: it is scaled as far as
    // the window allows and centred, the rest showing the window's colour.
    sf::View view(sf::FloatRect(0, 0, picture_width, picture_height));
    if (!Config::getInstance().getWindowStretch()) {
        float scale = std::min(width / picture_width, height / picture_height);
        float shown_width = picture_width * scale / width, shown_height = picture_height * scale / height;
        view.setViewport(
            sf::FloatRect((1 - shown_width) / 2, (1 - shown_height) / 2, shown_width, shown_height));
    }
    window.setView(view);
}

void WindowInput::toggleFullScreen(const Sink &send) {
    LogManager &log = LogManager::getInstance();
    Config &config = Config::getInstance();
    const DisplayGeometry &grid = display.getGeometry();
    full_screen = !full_screen;
    // Made anew in place: the display keeps its pointer, its font and its textures.
    if (full_screen) {
        display.makeWindow(sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
    } else {
        display.makeWindow(sf::VideoMode(static_cast<unsigned>(grid.horizontal_pixels),
                                         static_cast<unsigned>(grid.vertical_pixels), 32),
                           static_cast<sf::Uint32>(config.getWindowStyle()));
    }
    window.setKeyRepeatEnabled(true);
    log.writeLog(1, "InputManager::getInput(): %s full screen.", full_screen ? "Entering" : "Leaving");
    // Keys let go while the old window was replaced sent their releases to it, and they are lost
    // with it: they are released here, so that no key stays down for the game. Keys still held send
    // theirs to the new window.
    for (int code = 0; code < sf::Keyboard::KeyCount; code++) {
        if (!keys_down[code] || sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(code))) continue;
        keys_down[code] = false;
        EventKeyboard keyboard;
        keyboard.setKey(static_cast<Keyboard::Key>(engineKeyOf(code)));
        keyboard.setKeyboardAction(KEY_RELEASED);
        send(&keyboard);
    }
    // The window made anew sends no resize of its own.
    sendResize(window.getSize().x, window.getSize().y, send);
}

void WindowInput::sendHeldButtons(const Sink &send) const {
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    EventMouse mouse;
    mouse.setMouseAction(PRESSED);
    mouse.setModifiers(modifiersDown());
    mouse.setMousePosition(cellsOf(pixel.x, pixel.y));
    const struct {
        Mouse::Button button;
        sf::Mouse::Button sfml;
    } buttons[] = {
        {Mouse::LEFT, sf::Mouse::Left}, {Mouse::RIGHT, sf::Mouse::Right}, {Mouse::MIDDLE, sf::Mouse::Middle}};
    for (const auto &b : buttons) {
        if (!sf::Mouse::isButtonPressed(b.sfml)) continue;
        mouse.setMouseButton(b.button);
        send(&mouse);
    }
}

void WindowInput::sendHeldKeys(const Sink &send) const {
    int modifiers = modifiersDown();
    for (const HeldKey &held : HELD_KEYS) {
        if (!sf::Keyboard::isKeyPressed(held.sfml)) continue;
        // The Enter of Alt+Enter is the window's.
        if (held.sfml == sf::Keyboard::Enter && toggle_key_held) continue;
        EventKeyboard keyboard;
        keyboard.setKey(held.key);
        keyboard.setKeyboardAction(KEY_DOWN);
        keyboard.setModifiers(modifiers);
        send(&keyboard);
    }
}

}  // namespace zk
