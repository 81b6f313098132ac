#pragma once

#include "EventKeyboard.h"
#include "EventMouse.h"

#include <string>
#include <vector>

namespace zk {

// One thing a terminal reported: a key, or a mouse press, release or move at a cell (0-based).
struct TerminalInputItem {
    enum Kind { KEY, MOUSE_PRESS, MOUSE_RELEASE, MOUSE_MOVE };
    Kind kind = KEY;
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
    int x = 0;
    int y = 0;
};

// Turns the bytes a terminal sends into keys and mouse reports: plain characters, the xterm and VT
// forms of cursor, editing and function keys, and xterm's mouse reports in SGR form and in the older
// "ESC [ M" and three bytes form. A sequence cut at the end of the bytes given waits for the next
// ones. The cost grows with the bytes given, however many come at once.
class TerminalParser {
  public:
    // Parses bytes after whatever was left waiting. Returns what they complete, in order; bytes
    // that name no key are dropped.
    std::vector<TerminalInputItem> feed(const std::string &bytes);
    // Ends a sequence left waiting: an escape that nothing followed is the Escape key. Returns what
    // it gives (nothing when nothing waits).
    std::vector<TerminalInputItem> flush();
    // Whether a started sequence waits for more bytes.
    bool hasPending() const;

  private:
    // Parses one item of pending from start on. Returns the bytes it used, or 0 when the bytes end
    // inside a sequence.
    size_t parseOne(std::vector<TerminalInputItem> &out, size_t start) const;
    size_t parseEscape(std::vector<TerminalInputItem> &out, size_t start) const;
    size_t parseCsi(std::vector<TerminalInputItem> &out, size_t start) const;

    std::string pending;
};

}  // namespace zk
