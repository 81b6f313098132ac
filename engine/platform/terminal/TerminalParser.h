#pragma once

#include "EventKeyboard.h"
#include "EventMouse.h"

#include <string>
#include <vector>

namespace zk {

// One thing a terminal reported: a key, a typed character, or a mouse press, release, move or wheel
// turn at a cell (0-based, from the terminal's corner).
struct TerminalInputItem {
    enum Kind { KEY, TEXT, MOUSE_PRESS, MOUSE_RELEASE, MOUSE_MOVE, MOUSE_WHEEL };
    Kind kind = KEY;
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
    int x = 0;
    int y = 0;
    int modifiers = 0;  // a mask of Modifier values
    char32_t code = 0;  // TEXT: the character
    int wheel = 0;      // MOUSE_WHEEL: 1 up, -1 down
    // KEY typed as one control byte outside a paste (Ctrl-C is 0x03): that byte, so that the
    // terminal's signal characters can be told from the same key sent as a sequence; 0 otherwise.
    unsigned char control = 0;
};

// Turns the bytes a terminal sends into keys, text and mouse reports: plain characters (a key and,
// when printable, its text; UTF-8 characters as text only), Ctrl and Alt with a key, the xterm and VT
// forms of cursor, editing, keypad and function keys with their modifiers, bracketed paste (text
// only: its control bytes are dropped, never keys), and xterm's mouse reports in SGR form and in the older
// "ESC [ M" and three bytes form. A sequence cut at the end of the bytes given waits for the next ones. The
// cost grows with the bytes given, however many come at once.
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
    size_t parseOne(std::vector<TerminalInputItem> &out, size_t start);
    size_t parseEscape(std::vector<TerminalInputItem> &out, size_t start);
    size_t parseCsi(std::vector<TerminalInputItem> &out, size_t start);
    size_t parseUtf8(std::vector<TerminalInputItem> &out, size_t start) const;
    // Takes pasted bytes from start on as text up to the paste's end. Returns the bytes it used.
    size_t parsePaste(std::vector<TerminalInputItem> &out, size_t start);

    // Drops the rest of a sequence too long to be a terminal's. Returns the bytes it used.
    size_t skipOverlong(size_t start);

    std::string pending;
    bool in_paste = false;
    // Within a sequence found too long: its parameter and intermediate bytes are dropped.
    bool in_overlong = false;
};

}  // namespace zk
