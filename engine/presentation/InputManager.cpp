#include "InputManager.h"

#include "Config.h"
#include "DisplayManager.h"
#include "Event.h"
#include "GameManager.h"
#include "LogManager.h"

#include <SFML/Window.hpp>

namespace zk {

InputManager::InputManager() { setType("InputManager"); }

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
    if (sf::RenderWindow *p_window = display.getWindow()) {
        // One KeyPressed per press: held keys are reported by polling instead.
        p_window->setKeyRepeatEnabled(false);
        log.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
    } else {
        log.writeLog(
            "InputManager::startUp(): Warning - DisplayManager unexpectedly returned null window! Cannot "
            "disable "
            "keyboard repeat.");
    }
    Manager::startUp();
    log.writeLog(5, "InputManager::startUp(): successfully started.");
    return 0;
}

void InputManager::shutDown() {
    LogManager &log = LogManager::getInstance();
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

void InputManager::getInput() const {
    if (!isStarted()) return;
    sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) return;
    sf::Event event;
    while (p_window->pollEvent(event)) {
        if (event.type == sf::Event::Closed) GameManager::getInstance().setGameOver(true);
    }
}

}  // namespace zk
