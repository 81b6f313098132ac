#pragma once

#include "InputSource.h"
#include "RawInput.h"

#include <deque>

namespace zk {

// The one input state every device's input is made of: a backend only reads its device and pushes
// what it said (RawInput); this turns it into the engine's events, the same for every backend.
// First presses and repeats (a press of a key already down is its repeat), releases, typed text
// (control characters and characters typed with Alt are keys only), the pointer, buttons, the
// wheel and resizes go out in arrival order, then every step a PRESSED for each button down and a
// KEY_DOWN for each named key down (in heldKeyOrder's order). Losing the keyboard releases what was
// down. waitForKey and forgetKeysDown work on the same state.
class InputState : public InputSource {
  public:
    // A step: reads the device, then sends what it pushed and what is held. Returns -1 (and keeps
    // what is still queued for a later step) when the player closed the window or the device is
    // gone, else 0.
    int poll(const Sink &send) final;
    // The pointer as the last pointer input placed it; false before any.
    bool getPointer(Vector &view_pos) const override;
    // Drops everything but a key press while it waits; presses of held_key are skipped until a
    // release of it came. Returns 0 on a key, -1 when give_up said so or the device is gone. What
    // was down before is forgotten either way.
    int waitForKey(const std::function<bool()> &give_up, int held_key) final;
    // Reads the device into the queue (nothing is sent) until it holds something, sleeping on the
    // device in between; a source with nothing to read sleeps the time out.
    bool waitForInput(int timeout_ms, const std::function<bool()> &give_up) final;
    void forgetKeysDown() override;

  protected:
    InputState();

    // Reads what the device has now and pushes it. Returns -1 when the device is gone for good
    // (nothing more can ever be read), else 0.
    virtual int readDevice() = 0;
    // Waits a short while for the device to have something (checking give_up in between is the
    // caller's); sleeps ten milliseconds unless the backend can wait on its device.
    virtual void waitForDevice();
    // waitForKey starts (held_key: the key that started it) and ends: a backend that guesses its
    // releases can guess differently meanwhile.
    virtual void startWaiting(Keyboard::Key held_key) { (void)held_key; }
    virtual void stopWaiting() {}

    // Whether the device still holds a key or button down, asked when it lost the keyboard: what it
    // does not hold is released. By default nothing is held (a browser says nothing more).
    virtual bool stillDown(Keyboard::Key key) const {
        (void)key;
        return false;
    }
    virtual bool stillDown(Mouse::Button button) const {
        (void)button;
        return false;
    }
    // Whether waiting can ever see a key (false for a source with nothing to read).
    virtual bool canWait() const { return true; }

    void push(const RawInput &raw);
    // Sends what was pushed, then (unless the player closed the window) what is held. A handler that
    // waits for a key ends it: the wait reads what is still queued first, and drops it as it drops
    // what comes meanwhile. Returns -1 when the player closed the window, else 0. poll is
    // readDevice and this.
    int sendQueued(const Sink &send);
    // The modifier keys down after the inputs taken so far, as a mask of Modifier values.
    int modifiersDown() const;
    // When on (a terminal, which sends no releases), a key counts as held only from its first
    // repeat, so that a tap is never reported held.
    void setHeldFromRepeat(bool on);
    // Whether the state holds key down now.
    bool isDown(Keyboard::Key key) const;

  private:
    // One key's state, by engine key number (named keys and window code + 97 alike).
    struct KeyState {
        bool down = false;
        bool repeated = false;
        int modifiers = 0;
    };

    // Sends the event of one raw input and updates the state.
    void take(const RawInput &raw, const Sink &send);
    void sendHeld(const Sink &send) const;
    KeyState *stateOf(Keyboard::Key key);
    const KeyState *stateOf(Keyboard::Key key) const;
    int resolved(int modifiers) const;
    void releaseEverything(const Sink &send);

    // Counts the waits for a key, so that a delivery a handler's wait interrupted knows to stop.
    unsigned waits;

    std::deque<RawInput> queue;
    // Large enough for every window code + 97 and every named key.
    static const int KEY_SLOTS = 256;
    KeyState keys[KEY_SLOTS];
    bool held_from_repeat;
    bool buttons_down[3];
    Vector pointer;
    bool pointer_known;
    // The last pointer input's modifiers, for the held buttons' reports.
    int pointer_modifiers;
};

}  // namespace zk
