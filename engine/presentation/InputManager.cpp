#include "InputManager.h"

#include "Config.h"
#include "DisplayManager.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Recorder.h"
#include "TerminalDisplay.h"
#include "TerminalInput.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window.hpp>

#include <algorithm>  // std::max, std::min
#include <locale>

#include <unistd.h>  // STDIN_FILENO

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

// The engine key of an SFML key code; codes the engine does not name become code + 97.
int engineKeyOf(int sfml_code) {
    // F11 and F12 are named but, unlike every other named key, never reported as held.
    if (sfml_code == sf::Keyboard::F11) return Keyboard::F11;
    if (sfml_code == sf::Keyboard::F12) return Keyboard::F12;
    for (const HeldKey &held : HELD_KEYS) {
        if (held.sfml == sfml_code) return held.key;
    }
    return sfml_code + 97;
}

// The engine button of an SFML button; the extra buttons have none.
Mouse::Button buttonOf(sf::Mouse::Button button) {
    switch (button) {
        case sf::Mouse::Left: return Mouse::LEFT;
        case sf::Mouse::Right: return Mouse::RIGHT;
        case sf::Mouse::Middle: return Mouse::MIDDLE;
        default: return Mouse::UNDEFINED_MOUSE_BUTTON;
    }
}

// Cells of a window pixel, through the window's view: a resized window shows the picture scaled or
// letterboxed, and the pointer must land on the cell drawn under it.
Vector cellsOf(const sf::RenderWindow &window, int pixel_x, int pixel_y) {
    sf::Vector2f drawn = window.mapPixelToCoords(sf::Vector2i(pixel_x, pixel_y));
    return pixelsToSpaces(Vector(drawn.x, drawn.y));
}

// Where the terminal shows the picture's cell (0, 0), so that mouse reports become picture cells.
void terminalOrigin(int &left, int &top) {
    const TerminalDisplay *p_display = DisplayManager::getInstance().getTerminalDisplay();
    left = p_display ? p_display->getLeft() : 0;
    top = p_display ? p_display->getTop() : 0;
}

}  // namespace

InputManager::InputManager() : p_terminal(nullptr), keys_down{}, full_screen(false), toggle_key_held(false) {
    setType("InputManager");
}

InputManager &InputManager::getInstance() {
    static InputManager input_manager;
    return input_manager;
}

int InputManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (Config::getInstance().getHeadless()) {
        log.writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "InputManager::startUp(): successfully started.");
        return 0;
    }
    if (isStarted()) {
        log.writeLog("InputManager::startUp(): Already started.");
        return 0;
    }
    DisplayManager &display = DisplayManager::getInstance();
    if (!display.isStarted()) {
        log.writeLog(
            "InputManager::startUp(): Error starting InputManager. DisplayManager must be started first.");
        return -1;
    }
    if (Config::getInstance().usesTerminal()) {
        delete p_terminal;
        p_terminal = new TerminalInput(STDIN_FILENO, Config::getInstance().getKeyReleaseTime());
        p_terminal->setCellPixels(
            static_cast<float>(display.getHorizontalPixels()) / std::max(1, display.getHorizontal()),
            static_cast<float>(display.getVerticalPixels()) / std::max(1, display.getVertical()));
        Manager::startUp();
        log.writeLog(1, "InputManager::startUp(): reading keys and mouse from the terminal.");
        log.writeLog(5, "InputManager::startUp(): successfully started.");
        return 0;
    }
    if (sf::RenderWindow *p_window = display.getWindow()) {
        // A held key sends repeated presses, which come marked as repeats.
        p_window->setKeyRepeatEnabled(true);
        log.writeLog(2, "InputManager::startUp(): Keyboard repeat enabled.");
    } else {
        log.writeLog(
            "InputManager::startUp(): Warning - DisplayManager unexpectedly returned null window! Cannot "
            "enable keyboard repeat.");
    }
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    LogManager &log = LogManager::getInstance();
    delete p_terminal;
    p_terminal = nullptr;
    for (bool &down : keys_down) down = false;
    full_screen = false;
    toggle_key_held = false;
    Manager::shutDown();
    log.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::isValid(std::string event_type) const {
    return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == TEXT_EVENT ||
           event_type == RESIZE_EVENT;
}

EventKeyboard InputManager::toEventKeyboard(const sf::Event::KeyEvent &key_event) const {
    int key = engineKeyOf(key_event.code);
    LogManager::getInstance().writeLog(15, "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)", key,
                                       static_cast<int>(key_event.code));
    EventKeyboard keyboard;
    keyboard.setKey(static_cast<Keyboard::Key>(key));
    keyboard.setModifiers((key_event.shift ? SHIFT_MODIFIER : 0) | (key_event.control ? CTRL_MODIFIER : 0) |
                          (key_event.alt ? ALT_MODIFIER : 0));
    return keyboard;
}

void InputManager::deliver(const Event *p_event) const {
    if (auto p_resize = dynamic_cast<const EventResize *>(p_event)) {
        LogManager::getInstance().writeLog(
            1, "InputManager::getInput(): resized to %dx%d cells (%dx%d pixels).", p_resize->getColumns(),
            p_resize->getRows(), p_resize->getWidth(), p_resize->getHeight());
    }
    Recorder::getInstance().recordInput(p_event);
    onEvent(p_event);
}

bool InputManager::drainWindow(sf::Window &window) const {
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type != sf::Event::Closed) continue;
        LogManager::getInstance().writeLog(
            1, "InputManager::getInput(): Window close event. Setting game over.");
        GameManager::getInstance().setGameOver(true);
        return true;
    }
    return false;
}

void InputManager::getInput() const {
    Recorder &recorder = Recorder::getInstance();
    if (recorder.isReplaying()) {
        // The recorded events stand in for the window's.
        sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
        if (p_window && drainWindow(*p_window)) return;
        recorder.replayStep(GameManager::getInstance().getStepCount(),
                            [this](const Event *p_event) { onEvent(p_event); });
        return;
    }
    if (Config::getInstance().getHeadless()) return;
    if (p_terminal) {
        getTerminalInput();
        return;
    }
    sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) {
        LogManager::getInstance().writeLog(
            "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
        return;
    }

    sf::Event event;
    while (p_window->pollEvent(event)) {
        switch (event.type) {
            case sf::Event::Closed:
                LogManager::getInstance().writeLog(
                    1, "InputManager::getInput(): Window close event. Setting game over.");
                GameManager::getInstance().setGameOver(true);
                // What is still queued waits for a later step; no state reports this step.
                return;
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: sendKey(event, *p_window); break;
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
                deliver(&text);
                break;
            }
            case sf::Event::MouseMoved:
            case sf::Event::MouseButtonPressed:
            case sf::Event::MouseButtonReleased:
            case sf::Event::MouseWheelScrolled: sendMouse(event, *p_window); break;
            case sf::Event::Resized: sendResize(event.size.width, event.size.height, *p_window); break;
            default: break;
        }
    }
    sendHeldButtons(*p_window);
    sendHeldKeys();
}

bool InputManager::getPointer(Vector &view_pos) const {
    if (Config::getInstance().getHeadless()) return false;
    if (p_terminal) return p_terminal->getPointer(view_pos);
    sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) return false;
    sf::Vector2i pixel = sf::Mouse::getPosition(*p_window);
    sf::Vector2u size = p_window->getSize();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<int>(size.x) ||
        pixel.y >= static_cast<int>(size.y))
        return false;
    view_pos = cellsOf(*p_window, pixel.x, pixel.y);
    return true;
}

TerminalInput *InputManager::getTerminal() const { return p_terminal; }

void InputManager::forgetKeysDown() const {
    for (bool &down : keys_down) down = false;
    toggle_key_held = false;
}

void InputManager::getTerminalInput() const {
    int left = 0, top = 0;
    terminalOrigin(left, top);
    p_terminal->setOrigin(left, top);
    bool gone = p_terminal->poll([this](const Event *p_event) { deliver(p_event); }) < 0;
    // Nobody is left to play or to quit: end the game as the window's close button does.
    if (gone && !GameManager::getInstance().getGameOver()) {
        LogManager::getInstance().writeLog(
            1, "InputManager::getInput(): Terminal input ended. Setting game over.");
        GameManager::getInstance().setGameOver(true);
    }
}

void InputManager::sendKey(const sf::Event &event, sf::RenderWindow &window) const {
    bool pressed = event.type == sf::Event::KeyPressed;
    // Alt+Enter belongs to the window, not to the game: its press, its auto-repeat (which toggles
    // nothing) and its release.
    if (event.key.code == sf::Keyboard::Enter && (toggle_key_held || (pressed && event.key.alt))) {
        if (pressed && !toggle_key_held) toggleFullScreen(window);
        toggle_key_held = pressed;
        return;
    }
    EventKeyboard keyboard = toEventKeyboard(event.key);
    keyboard.setKeyboardAction(pressed ? KEY_PRESSED : KEY_RELEASED);
    int code = event.key.code;
    if (code >= 0 && code < sf::Keyboard::KeyCount) {
        // The window's auto-repeat sends presses without releases between them.
        keyboard.setRepeat(pressed && keys_down[code]);
        keys_down[code] = pressed;
    }
    deliver(&keyboard);
}

int InputManager::modifiersDown() const {
    int modifiers = 0;
    if (keys_down[sf::Keyboard::LShift] || keys_down[sf::Keyboard::RShift]) modifiers |= SHIFT_MODIFIER;
    if (keys_down[sf::Keyboard::LControl] || keys_down[sf::Keyboard::RControl]) modifiers |= CTRL_MODIFIER;
    if (keys_down[sf::Keyboard::LAlt] || keys_down[sf::Keyboard::RAlt]) modifiers |= ALT_MODIFIER;
    return modifiers;
}

void InputManager::sendMouse(const sf::Event &event, const sf::RenderWindow &window) const {
    EventMouse mouse;
    // From the key events read so far, not the keyboard's state now: a Ctrl held for the click may
    // be up again by the time the queue is read.
    mouse.setModifiers(modifiersDown());
    switch (event.type) {
        case sf::Event::MouseMoved:
            mouse.setMouseAction(MOVED);
            mouse.setMousePosition(cellsOf(window, event.mouseMove.x, event.mouseMove.y));
            break;
        case sf::Event::MouseWheelScrolled:
            // Sideways wheels mean nothing here.
            if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel || event.mouseWheelScroll.delta == 0)
                return;
            mouse.setMouseAction(WHEEL);
            mouse.setWheel(event.mouseWheelScroll.delta > 0 ? 1 : -1);
            mouse.setMousePosition(cellsOf(window, event.mouseWheelScroll.x, event.mouseWheelScroll.y));
            break;
        default:
            mouse.setMouseAction(event.type == sf::Event::MouseButtonPressed ? CLICKED : RELEASED);
            // The button comes from the event, not from the live state: a tap shorter than one
            // step is already up again when the queue is read.
            mouse.setMouseButton(buttonOf(event.mouseButton.button));
            mouse.setMousePosition(cellsOf(window, event.mouseButton.x, event.mouseButton.y));
            break;
    }
    deliver(&mouse);
}

void InputManager::sendResize(unsigned width, unsigned height, sf::RenderWindow &window) const {
    if (width < 1 || height < 1) return;
    fitView(window);
    DisplayManager &display = DisplayManager::getInstance();
    // Whole cells of the configured size: 12.8 pixels wide is a cell, 12 is not.
    long columns =
        static_cast<long>(width) * display.getHorizontal() / std::max(1, display.getHorizontalPixels());
    long rows = static_cast<long>(height) * display.getVertical() / std::max(1, display.getVerticalPixels());
    EventResize resize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(columns),
                       static_cast<int>(rows));
    deliver(&resize);
}

void InputManager::fitView(sf::RenderWindow &window) const {
    DisplayManager &display = DisplayManager::getInstance();
    float width = static_cast<float>(window.getSize().x), height = static_cast<float>(window.getSize().y);
    float picture_width = static_cast<float>(std::max(1, display.getHorizontalPixels()));
    float picture_height = static_cast<float>(std::max(1, display.getVerticalPixels()));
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

void InputManager::toggleFullScreen(sf::RenderWindow &window) const {
    LogManager &log = LogManager::getInstance();
    Config &config = Config::getInstance();
    DisplayManager &display = DisplayManager::getInstance();
    full_screen = !full_screen;
    // Made anew in place: the display keeps its pointer, its font and its textures.
    if (full_screen) {
        window.create(sf::VideoMode::getDesktopMode(), sf::String(config.getWindowTitle(), std::locale()),
                      sf::Style::Fullscreen);
    } else {
        window.create(sf::VideoMode(static_cast<unsigned>(display.getHorizontalPixels()),
                                    static_cast<unsigned>(display.getVerticalPixels()), 32),
                      sf::String(config.getWindowTitle(), std::locale()),
                      static_cast<sf::Uint32>(config.getWindowStyle()));
    }
    window.setMouseCursorVisible(config.getShowMouse());
    window.setKeyRepeatEnabled(true);
    std::streambuf *p_error_buffer = sf::err().rdbuf(nullptr);
    window.setVerticalSyncEnabled(true);
    sf::err().rdbuf(p_error_buffer);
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
        deliver(&keyboard);
    }
    // The window made anew sends no resize of its own.
    sendResize(window.getSize().x, window.getSize().y, window);
}

void InputManager::sendHeldButtons(const sf::RenderWindow &window) const {
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    EventMouse mouse;
    mouse.setMouseAction(PRESSED);
    mouse.setModifiers(modifiersDown());
    mouse.setMousePosition(cellsOf(window, pixel.x, pixel.y));
    const struct {
        Mouse::Button button;
        sf::Mouse::Button sfml;
    } buttons[] = {
        {Mouse::LEFT, sf::Mouse::Left}, {Mouse::RIGHT, sf::Mouse::Right}, {Mouse::MIDDLE, sf::Mouse::Middle}};
    for (const auto &b : buttons) {
        if (!sf::Mouse::isButtonPressed(b.sfml)) continue;
        mouse.setMouseButton(b.button);
        deliver(&mouse);
    }
}

void InputManager::sendHeldKeys() const {
    int modifiers = modifiersDown();
    for (const HeldKey &held : HELD_KEYS) {
        if (!sf::Keyboard::isKeyPressed(held.sfml)) continue;
        // The Enter of Alt+Enter is the window's.
        if (held.sfml == sf::Keyboard::Enter && toggle_key_held) continue;
        EventKeyboard keyboard;
        keyboard.setKey(held.key);
        keyboard.setKeyboardAction(KEY_DOWN);
        keyboard.setModifiers(modifiers);
        deliver(&keyboard);
    }
}

}  // namespace zk
