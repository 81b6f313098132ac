#pragma once

#include "EventKeyboard.h"
#include "Manager.h"
#include "Vector.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <string>

namespace zk {

class TerminalInput;

// Turns the window's keyboard and mouse activity into events, once per game-loop step.
class InputManager : public Manager {
  public:
    static InputManager &getInstance();

    // Turns the window's key repeat on, so that held keys send repeated presses. Returns 0, or -1 when
    // the display manager is not started.
    int startUp() override;
    void shutDown() override;

    // Only "zk-keyboard", "zk-mouse", "zk-text" and "zk-resize" are delivered by the input manager.
    bool isValid(std::string event_type) const override;

    // Sends an event for every pending key press, repeat or release, typed character, resize and mouse
    // move, click, release or wheel turn, then one for every held mouse button and every held key. A
    // window close sets game over instead.
    void getInput() const;

    // The pointer's position in view cells while it is over the window. Returns false, leaving
    // view_pos alone, in headless mode, without a window, or with the pointer elsewhere.
    bool getPointer(Vector &view_pos) const;

    // A keyboard event for an SFML key event with its modifiers, its action left undefined. Keys the
    // engine does not name get their SFML code + 97.
    EventKeyboard toEventKeyboard(const sf::Event::KeyEvent &key_event) const;

    // Forgets which window keys are down, for code that read the window's key events itself (the
    // pause does, releases included): the next press of each is a first press, not a repeat.
    void forgetKeysDown() const;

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
    void sendHeldButtons(const sf::RenderWindow &window) const;
    void sendHeldKeys() const;
    void getTerminalInput() const;
    void sendKey(const sf::Event &event, sf::RenderWindow &window) const;
    void sendMouse(const sf::Event &event, const sf::RenderWindow &window) const;
    // Fits the picture to the window's new size and tells the game.
    void sendResize(unsigned width, unsigned height, sf::RenderWindow &window) const;
    // The modifier keys down after the key events read so far, as a mask of Modifier values.
    int modifiersDown() const;
    // Shows the picture in the window with its cells' proportions (or stretched, when configured).
    void fitView(sf::RenderWindow &window) const;
    // Alt+Enter: the window goes full screen, or back to its configured size; keys let go meanwhile
    // are released for the game, and the new size is sent.
    void toggleFullScreen(sf::RenderWindow &window) const;

    TerminalInput *p_terminal;
    // Which window keys are down, so that a press of a key already down is known as its repeat
    // (SFML's press events do not say). Changed while reading input, which is otherwise const.
    mutable bool keys_down[sf::Keyboard::KeyCount];
    mutable bool full_screen;
    // Whether the Enter of an Alt+Enter is down: its repeats and release are the window's too.
    mutable bool toggle_key_held;
};

}  // namespace zk
