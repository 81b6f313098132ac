#pragma once

#include "EventKeyboard.h"
#include "Manager.h"
#include "Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace zk {

class InputSource;

// Turns the keyboard and mouse of the display the game runs in (a window, a terminal, or none) into
// events, once per game-loop step; while a recording is replayed, its events instead.
class InputManager : public Manager {
  public:
    static InputManager &getInstance();
    ~InputManager() override;

    // Starts reading the display's keyboard and mouse. Returns 0, or -1 when the display manager is
    // not started.
    int startUp() override;
    void shutDown() override;

    // Only "zk-keyboard", "zk-mouse", "zk-text" and "zk-resize" are delivered by the input manager.
    bool isValid(std::string event_type) const override;

    // Sends an event for every pending key press, repeat or release, typed character, resize and mouse
    // move, click, release or wheel turn, then one for every held mouse button and every held key. A
    // window closed or a terminal gone sets game over instead. Returns the number of events sent.
    int getInput() const;

    // Waits until the keyboard, the mouse or the window has something for the next getInput, for at
    // most timeout_ms, without using the processor meanwhile; checks for a stop signal between short
    // waits. Returns true when input came (or a stop did, or there is nothing that could be waited
    // for: headless, a replay), false when the time ran out.
    bool waitForInput(int timeout_ms) const;

    // The pointer's position in view cells while it is over the picture. Returns false, leaving
    // view_pos alone, in headless mode, without a window, or with the pointer elsewhere.
    bool getPointer(Vector &view_pos) const;

    // Blocks until a key is pressed (what a pause waits for), dropping everything else; presses of
    // held_key are skipped while they are its auto-repeat. Checks give_up between short waits.
    // Returns 0 on a key, -1 when give_up said so, nobody is left to press one, or there is no
    // keyboard (headless, not started, a replay).
    int waitForKey(const std::function<bool()> &give_up, int held_key = Keyboard::UNDEFINED_KEY);

    // A keyboard event for a window key event (an sf::Event::KeyEvent) with its modifiers, its action
    // left undefined. Keys the engine does not name get their window code + 97.
    template <class KeyEvent>
    EventKeyboard toEventKeyboard(const KeyEvent &key_event) const {
        return toEventKeyboard(static_cast<int>(key_event.code), key_event.shift, key_event.control,
                               key_event.alt);
    }
    EventKeyboard toEventKeyboard(int window_code, bool shift, bool control, bool alt) const;

    // Forgets which keys are down, for code that read key events itself (the pause does, releases
    // included): the next press of each is a first press, not a repeat.
    void forgetKeysDown() const;

  private:
    InputManager();
    InputManager(const InputManager &) = delete;
    InputManager &operator=(const InputManager &) = delete;

    // Sends an event to the registered objects; every keyboard and mouse event goes out here.
    void deliver(const Event *p_event) const;

    // The display's own keyboard and mouse, and the same recorded or replaced by a replay.
    std::unique_ptr<InputSource> p_device;
    std::unique_ptr<InputSource> p_recording;
    std::unique_ptr<InputSource> p_replay;
};

}  // namespace zk
