#pragma once

#include "EventKeyboard.h"
#include "Manager.h"
#include "Vector.h"

#include <SFML/Window/Event.hpp>

#include <string>

namespace zk {

class TerminalInput;

// Turns the window's keyboard and mouse activity into events, once per game-loop step.
class InputManager : public Manager {
  public:
    static InputManager &getInstance();

    // Turns key repeat off on the window. Returns 0, or -1 when the display manager is not started.
    int startUp() override;
    // Turns key repeat back on.
    void shutDown() override;

    // Only "zk-keyboard" and "zk-mouse" are delivered by the input manager.
    bool isValid(std::string event_type) const override;

    // Sends an event for every pending key press or release, mouse move or click, then one for
    // every held mouse button and every held key. A window close sets game over instead.
    void getInput() const;

    // The pointer's position in view cells while it is over the window. Returns false, leaving
    // view_pos alone, in headless mode, without a window, or with the pointer elsewhere.
    bool getPointer(Vector &view_pos) const;

    // A keyboard event for an SFML key event, its action left undefined. Keys the engine does not
    // name get their SFML code + 97.
    EventKeyboard toEventKeyboard(const sf::Event::KeyEvent &key_event) const;

    // The terminal's keyboard and mouse when display_backend is terminal, else null.
    TerminalInput *getTerminal() const;

  private:
    InputManager();
    InputManager(const InputManager &) = delete;
    InputManager &operator=(const InputManager &) = delete;

    // Sends an event to the registered objects; every keyboard and mouse event goes out here.
    void deliver(const Event *p_event) const;
    // Drains the window during a replay, which reads no input from it; only closing it counts.
    // Returns true when the window was closed.
    bool drainWindow(sf::Window &window) const;
    void sendHeldButtons(const sf::Window &window) const;
    void sendHeldKeys() const;
    void getTerminalInput() const;

    TerminalInput *p_terminal;
};

}  // namespace zk
