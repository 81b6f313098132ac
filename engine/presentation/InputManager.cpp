#include "InputManager.h"

#include "Config.h"
#include "DisplayManager.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Recorder.h"
#include "TerminalInput.h"

#include <SFML/Window.hpp>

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

Vector cellsOf(int pixel_x, int pixel_y) {
    return pixelsToSpaces(Vector(static_cast<float>(pixel_x), static_cast<float>(pixel_y)));
}

}  // namespace

InputManager::InputManager() : p_terminal(nullptr) { setType("InputManager"); }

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
        Manager::startUp();
        log.writeLog(1, "InputManager::startUp(): reading keys and mouse from the terminal.");
        log.writeLog(5, "InputManager::startUp(): successfully started.");
        return 0;
    }
    if (sf::RenderWindow *p_window = display.getWindow()) {
        // One KeyPressed per press: held keys are reported by polling instead.
        p_window->setKeyRepeatEnabled(false);
        log.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
    } else {
        log.writeLog(
            "InputManager::startUp(): Warning - DisplayManager unexpectedly returned null window! Cannot "
            "disable keyboard repeat.");
    }
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    LogManager &log = LogManager::getInstance();
    delete p_terminal;
    p_terminal = nullptr;
    if (sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow()) {
        p_window->setKeyRepeatEnabled(true);
        log.writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
    }
    Manager::shutDown();
    log.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::isValid(std::string event_type) const {
    return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

EventKeyboard InputManager::toEventKeyboard(const sf::Event::KeyEvent &key_event) const {
    int key = engineKeyOf(key_event.code);
    LogManager::getInstance().writeLog(15, "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)", key,
                                       static_cast<int>(key_event.code));
    EventKeyboard keyboard;
    keyboard.setKey(static_cast<Keyboard::Key>(key));
    return keyboard;
}

void InputManager::deliver(const Event *p_event) const {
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
            case sf::Event::KeyReleased: {
                EventKeyboard keyboard = toEventKeyboard(event.key);
                keyboard.setKeyboardAction(event.type == sf::Event::KeyPressed ? KEY_PRESSED : KEY_RELEASED);
                deliver(&keyboard);
                break;
            }
            case sf::Event::MouseMoved: {
                EventMouse mouse;
                mouse.setMouseAction(MOVED);
                mouse.setMousePosition(cellsOf(event.mouseMove.x, event.mouseMove.y));
                deliver(&mouse);
                break;
            }
            case sf::Event::MouseButtonPressed: {
                EventMouse mouse;
                mouse.setMouseAction(CLICKED);
                // The button comes from the event, not from the live state: a tap shorter than one
                // step is already up again when the queue is read.
                mouse.setMouseButton(buttonOf(event.mouseButton.button));
                mouse.setMousePosition(cellsOf(event.mouseButton.x, event.mouseButton.y));
                deliver(&mouse);
                break;
            }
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
    view_pos = cellsOf(pixel.x, pixel.y);
    return true;
}

TerminalInput *InputManager::getTerminal() const { return p_terminal; }

void InputManager::getTerminalInput() const {
    bool gone = p_terminal->poll([this](const Event *p_event) { deliver(p_event); }) < 0;
    // Nobody is left to play or to quit: end the game as the window's close button does.
    if (gone && !GameManager::getInstance().getGameOver()) {
        LogManager::getInstance().writeLog(
            1, "InputManager::getInput(): Terminal input ended. Setting game over.");
        GameManager::getInstance().setGameOver(true);
    }
}

void InputManager::sendHeldButtons(const sf::Window &window) const {
    sf::Vector2i pixel = sf::Mouse::getPosition(window);
    EventMouse mouse;
    mouse.setMouseAction(PRESSED);
    mouse.setMousePosition(cellsOf(pixel.x, pixel.y));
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
    for (const HeldKey &held : HELD_KEYS) {
        if (!sf::Keyboard::isKeyPressed(held.sfml)) continue;
        EventKeyboard keyboard;
        keyboard.setKey(held.key);
        keyboard.setKeyboardAction(KEY_DOWN);
        deliver(&keyboard);
    }
}

}  // namespace zk
