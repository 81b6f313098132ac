#pragma once

#include "Event.h"
#include "Vector.h"

#include <functional>

namespace zk {

// Where keyboard and mouse events come from: a window, a terminal, a recording, or nothing. Made by
// the display backend whose window or terminal it reads, or wrapped around another source.
class InputSource {
  public:
    // Receives each event; the event lives only during the call.
    using Sink = std::function<void(const Event *)>;

    virtual ~InputSource() = default;

    // One game-loop step of input: every event that arrived, in order, then the held keys and
    // buttons. Returns -1 when nobody is left to play (the window was closed, the terminal went
    // away), else 0.
    virtual int poll(const Sink &send) = 0;
    // The pointer's position in view cells while it is over the picture; false, leaving view_pos
    // alone, when it is not known.
    virtual bool getPointer(Vector &view_pos) const = 0;
    // Blocks until a key is pressed, dropping everything else; presses of held_key are skipped while
    // they are its auto-repeat. Checks give_up between short waits. Returns 0 on a key, -1 when give_up
    // said so, nobody is left to press one, or nothing can be waited for.
    virtual int waitForKey(const std::function<bool()> &give_up, int held_key) = 0;
    // Waits until input has come that the next poll will send (or the device is gone), for at most
    // timeout_ms, checking give_up between short waits. Returns true when there is something to poll
    // or give_up said so, false when the time ran out. A source that cannot wait (a replay, no
    // device) returns true at once: the caller then goes on as if input had come.
    virtual bool waitForInput(int timeout_ms, const std::function<bool()> &give_up) {
        (void)timeout_ms;
        (void)give_up;
        return true;
    }
    // Forgets which keys are down: the next press of each is a first press, not a repeat.
    virtual void forgetKeysDown() {}
};

}  // namespace zk
