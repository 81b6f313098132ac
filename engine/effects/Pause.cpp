#include "Pause.h"

#include "DisplayManager.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "TerminalInput.h"

#include <SFML/Window.hpp>

#include <chrono>
#include <thread>

namespace zk {

Pause::Pause(int key) : pause_key(key) {
    LogManager::getInstance().writeLog("Pause::Pause(): Pause enabled.  Press any other key to resume.");
    setSolidness(SPECTRAL);
    setType("Pause");
    registerInterest(KEYBOARD_EVENT);
}

int Pause::eventHandler(const Event *p_event) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(10, "Pause::eventHandler(): Got event");
    if (p_event->getType() != KEYBOARD_EVENT) return 0;
    const EventKeyboard *p_keyboard = dynamic_cast<const EventKeyboard *>(p_event);
    if (!p_keyboard || p_keyboard->getKey() != pause_key) return 1;

    log.writeLog(1, "Pause::eventHandler(): Game paused.");
    if (TerminalInput *p_terminal = InputManager::getInstance().getTerminal()) {
        // A stop signal or a gone terminal also ends the pause, so that the game can end.
        p_terminal->waitForKey([] { return stopPending(); });
        log.writeLog(1, "Pause::eventHandler(): Game resumed.");
        return 1;
    }
    sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
    if (!p_window) {
        log.writeLog(
            "Pause::eventHandler(): DisplayManager unexpectedly returned null window!  Cannot pause.");
        return 0;
    }
    // Everything but a key press is dropped while paused, the close button included. A stop signal
    // ends the pause too, so that the loop can end the game.
    bool resumed = false;
    while (!resumed) {
        sf::Event event;
        while (p_window->pollEvent(event)) {
            if (event.type != sf::Event::KeyPressed) continue;
            log.writeLog(10, "Pause::eventHandler(): Keypress (%d)", static_cast<int>(event.key.code));
            resumed = true;
        }
        if (!resumed && stopPending()) {
            log.writeLog(1, "Pause::eventHandler(): Stop signal while paused.");
            break;
        }
        // Ten milliseconds is too short for a player to notice and leaves the processor nearly idle.
        if (!resumed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    log.writeLog(1, "Pause::eventHandler(): Game resumed.");
    return 1;
}

}  // namespace zk
