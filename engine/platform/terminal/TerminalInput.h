#pragma once

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "TerminalParser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zk {

// Keyboard, text, mouse and size of a terminal as engine events. Terminals report no key releases:
// a key counts as down from its press until no repeat of it came for the release time, or another
// key arrives, and is then released. The same key again within the release time is its auto-repeat:
// a press marked as a repeat, and only from then on is the key reported held (KEY_DOWN), so that a
// tap is one press and one release. A release carries no modifiers: which were up by then is not
// known. Mouse positions are cells of the picture, as the window gives
// them: the terminal's cells less the picture's origin.
class TerminalInput {
  public:
    // Receives each event to deliver; the event lives only during the call.
    using Sink = std::function<void(const Event *)>;

    // Reads from fd (-1 reads nothing; bytes then come only through feed). A key is released after
    // release_ms milliseconds without a repeat (values below 1 count as 1).
    TerminalInput(int fd, int release_ms);

    // One step of input: reads what the terminal sent and its size, then sends every key press and
    // release, text, resize and mouse event in arrival order, then one PRESSED per held button and
    // one KEY_DOWN for the held key. Returns -1 when the terminal is gone (end of input or a read
    // error), else 0.
    int poll(const Sink &send);
    // Takes bytes as if read at now_ms (milliseconds on any steady clock). Returns nothing;
    // their events wait for deliver.
    void feed(const std::string &bytes, int64_t now_ms);
    // Ends a sequence left waiting (a lone escape is the Escape key), as at now_ms. poll does this
    // when a step reads nothing after a cut sequence.
    void flushPending(int64_t now_ms);
    // Releases a held key whose repeats stopped, then sends what waits and the held state.
    void deliver(int64_t now_ms, const Sink &send);

    // Blocks until a key arrives, dropping mouse reports; held keys and buttons are forgotten (as
    // a paused window drops its events). Checks give_up between short waits. Presses of
    // held_repeat are skipped while they keep coming as a held key's auto-repeat does (each within
    // the longest usual repeat delay of the one before, the first of the time of the call).
    // Returns 0 on a key, -1 when the terminal is gone or give_up said so.
    int waitForKey(const std::function<bool()> &give_up,
                   Keyboard::Key held_repeat = Keyboard::UNDEFINED_KEY);

    // The terminal column and row where the picture's cell (0, 0) is shown; mouse cells are counted
    // from there.
    void setOrigin(int new_left, int new_top);
    // The size of one cell in pixels, for the pixel size of resize events (values below 1 count as 1).
    void setCellPixels(float new_width, float new_height);
    // Takes a terminal size in cells as if read now; a change from the last one sends a resize event.
    // The first size taken is the starting size and sends nothing.
    void takeSize(int cols, int rows);

    // The key down now, or UNDEFINED_KEY.
    Keyboard::Key getHeldKey() const;
    // Where the mouse was last reported, in cells. False until the terminal reported it once.
    bool getPointer(Vector &position) const;

  private:
    // An event waiting for delivery, of the kind named.
    struct Pending {
        enum Kind { KEYBOARD, MOUSE, TEXT, RESIZE };
        Kind kind = KEYBOARD;
        EventKeyboard keyboard;
        EventMouse mouse;
        EventText text;
        EventResize resize;
    };

    // Reads every byte waiting on fd. Returns -1 when the terminal is gone.
    int readAvailable(std::string &bytes) const;
    void take(const std::vector<TerminalInputItem> &items, int64_t now_ms);
    void expire(int64_t now_ms);
    void takeKey(const TerminalInputItem &item, int64_t now_ms);
    void takeMouse(const TerminalInputItem &item);
    void queueKey(Keyboard::Key key, EventKeyboardAction action, bool repeat = false, int modifiers = 0);
    void queueMouse(EventMouseAction action, Mouse::Button button, Vector position, int modifiers = 0,
                    int wheel = 0);

    int fd;
    int release_ms;
    TerminalParser parser;
    std::vector<Pending> queue;
    Keyboard::Key held_key;
    int held_modifiers;
    // Whether a repeat proved that held_key is held, not just tapped.
    bool held_repeated;
    int64_t held_seen_ms;
    int origin_left;
    int origin_top;
    float cell_width;
    float cell_height;
    int last_cols;
    int last_rows;
    bool buttons_held[3];
    Vector mouse_position;
    // The modifiers of the last mouse report, for the held buttons' reports.
    int mouse_modifiers;
    bool mouse_seen;
};

}  // namespace zk
