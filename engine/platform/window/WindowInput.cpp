#include "WindowInput.h"

#include "Config.h"
#include "LogManager.h"
#include "WindowDisplay.h"
#include "WindowKeyCodes.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/Window.hpp>

#include <algorithm>  // std::max, std::min
#include <chrono>
#include <thread>

namespace zk {

namespace {

// The engine button of an SFML button; the extra buttons have none.
Mouse::Button buttonOf(sf::Mouse::Button button) {
    switch (button) {
        case sf::Mouse::Left: return Mouse::LEFT;
        case sf::Mouse::Right: return Mouse::RIGHT;
        case sf::Mouse::Middle: return Mouse::MIDDLE;
        default: return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

Keyboard::Key keyOf(int code) { return static_cast<Keyboard::Key>(engineKeyOf(code)); }

}  // namespace

WindowInput::WindowInput(WindowDisplay &display, sf::RenderWindow &window)
    : display(display), window(window), full_screen(false), toggle_key_held(false) {
    // A held key sends repeated presses, which come marked as repeats.
    window.setKeyRepeatEnabled(true);
    LogManager::getInstance().writeLog(2, "InputManager::startUp(): Keyboard repeat enabled.");
}

Vector WindowInput::cellsOf(int pixel_x, int pixel_y) const {
    sf::Vector2f drawn = window.mapPixelToCoords(sf::Vector2i(pixel_x, pixel_y));
    const DisplayGeometry &grid = display.getGeometry();
    return Vector(drawn.x / grid.cellWidth(), drawn.y / grid.cellHeight());
}

int WindowInput::readDevice() {
    sf::Event event;
    while (window.pollEvent(event)) {
        switch (event.type) {
            case sf::Event::Closed:
                LogManager::getInstance().writeLog(
                    1, "InputManager::getInput(): Window close event. Setting game over.");
                push(RawInput::of(RawInput::CLOSED));
                // What comes after waits for a later read.
                return 0;
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: pushKey(event); break;
            case sf::Event::TextEntered: {
                char32_t code = event.text.unicode;
                // Without an input method the window library hands over a Latin-1 byte as a signed
                // char, so é comes as 0xFFFFFFE9: its low byte is the character.
                if (code > 0x10ffff) code &= 0xff;
                push(RawInput::typed(code));
                break;
            }
            case sf::Event::MouseMoved:
            case sf::Event::MouseButtonPressed:
            case sf::Event::MouseButtonReleased:
            case sf::Event::MouseWheelScrolled: pushMouse(event); break;
            case sf::Event::Resized: pushResize(event.size.width, event.size.height); break;
            // Keys let go while another window had the keyboard sent their releases there.
            case sf::Event::LostFocus:
            case sf::Event::GainedFocus: push(RawInput::of(RawInput::FOCUS_LOST)); break;
            default: break;
        }
    }
    return 0;
}

bool WindowInput::getPointer(Vector &view_pos) const {
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    sf::Vector2u size = window.getSize();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<int>(size.x) ||
        pixel.y >= static_cast<int>(size.y))
        return false;
    view_pos = cellsOf(pixel.x, pixel.y);
    return true;
}

bool WindowInput::stillDown(Keyboard::Key key) const {
    int code = windowCodeOf(key);
    return code >= 0 && code < sf::Keyboard::KeyCount &&
           sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(code));
}

bool WindowInput::stillDown(Mouse::Button button) const {
    switch (button) {
        case Mouse::LEFT: return sf::Mouse::isButtonPressed(sf::Mouse::Left);
        case Mouse::RIGHT: return sf::Mouse::isButtonPressed(sf::Mouse::Right);
        case Mouse::MIDDLE: return sf::Mouse::isButtonPressed(sf::Mouse::Middle);
        default: return false;
    }
}

void WindowInput::forgetKeysDown() {
    InputState::forgetKeysDown();
    toggle_key_held = false;
}

void WindowInput::pushKey(const sf::Event &event) {
    bool pressed = event.type == sf::Event::KeyPressed;
    // Alt+Enter belongs to the window, not to the game: its press, its auto-repeat (which toggles
    // nothing) and its release.
    if (event.key.code == sf::Keyboard::Enter && (toggle_key_held || (pressed && event.key.alt))) {
        if (pressed && !toggle_key_held) toggleFullScreen();
        toggle_key_held = pressed;
        return;
    }
    int modifiers = (event.key.shift ? SHIFT_MODIFIER : 0) | (event.key.control ? CTRL_MODIFIER : 0) |
                    (event.key.alt ? ALT_MODIFIER : 0);
    Keyboard::Key key = keyOf(event.key.code);
    push(pressed ? RawInput::keyDown(key, modifiers) : RawInput::keyUp(key, modifiers));
}

void WindowInput::pushMouse(const sf::Event &event) {
    // The modifiers from the key events read before, not the keyboard's state now: a Ctrl held for
    // the click may be up again by the time the queue is read.
    const int modifiers = RawInput::MODIFIERS_FROM_KEYS;
    switch (event.type) {
        case sf::Event::MouseMoved:
            push(RawInput::pointer(RawInput::POINTER_MOVED, cellsOf(event.mouseMove.x, event.mouseMove.y),
                                   modifiers));
            break;
        case sf::Event::MouseWheelScrolled:
            // Sideways wheels mean nothing here.
            if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel || event.mouseWheelScroll.delta == 0)
                return;
            push(RawInput::pointer(RawInput::WHEEL,
                                   cellsOf(event.mouseWheelScroll.x, event.mouseWheelScroll.y), modifiers,
                                   Mouse::UNDEFINED_MOUSE_BUTTON, event.mouseWheelScroll.delta > 0 ? 1 : -1));
            break;
        default: {
            // The button comes from the event, not from the live state: a tap shorter than one
            // step is already up again when the queue is read.
            Mouse::Button button = buttonOf(event.mouseButton.button);
            // An extra button the engine does not name is no click.
            if (button == Mouse::UNDEFINED_MOUSE_BUTTON) return;
            RawInput::Kind kind =
                event.type == sf::Event::MouseButtonPressed ? RawInput::BUTTON_DOWN : RawInput::BUTTON_UP;
            push(RawInput::pointer(kind, cellsOf(event.mouseButton.x, event.mouseButton.y), modifiers,
                                   button));
            break;
        }
    }
}

void WindowInput::pushResize(unsigned width, unsigned height) {
    if (width < 1 || height < 1) return;
    fitView();
    const DisplayGeometry &grid = display.getGeometry();
    // Whole cells of the configured size: 12.8 pixels wide is a cell, 12 is not.
    long columns = static_cast<long>(width) * grid.horizontal_chars / std::max(1, grid.horizontal_pixels);
    long rows = static_cast<long>(height) * grid.vertical_chars / std::max(1, grid.vertical_pixels);
    push(RawInput::resize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(columns),
                          static_cast<int>(rows)));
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

void WindowInput::toggleFullScreen() {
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
        Keyboard::Key key = keyOf(code);
        if (!isDown(key) || sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(code))) continue;
        push(RawInput::keyUp(key, 0));
    }
    // The window made anew sends no resize of its own.
    pushResize(window.getSize().x, window.getSize().y);
}

}  // namespace zk
