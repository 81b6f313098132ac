#include "TerminalParser.h"

#include "Utf8.h"

#include <algorithm>  // std::min

namespace zk {

namespace {

const char ESC = '\x1b';
// A sequence longer than this is garbage, not a key still arriving.
const size_t MAX_SEQUENCE = 32;
// Larger mouse coordinates are no real terminal's.
const long MAX_COORDINATE = 100000;
// What a terminal sends around pasted text when bracketed paste is on.
const char PASTE_END[] = "\x1b[201~";
const size_t PASTE_END_SIZE = sizeof PASTE_END - 1;

// The key of a plain byte and the modifiers it implies: capitals are shifted letters, bytes 1 to 26
// other than Backspace, Tab and Enter are Ctrl with a letter.
Keyboard::Key plainKey(unsigned char c, int &modifiers) {
    modifiers = 0;
    if (c >= 'a' && c <= 'z') return static_cast<Keyboard::Key>(Keyboard::A + (c - 'a'));
    if (c >= 'A' && c <= 'Z') {
        modifiers = SHIFT_MODIFIER;
        return static_cast<Keyboard::Key>(Keyboard::A + (c - 'A'));
    }
    if (c >= '1' && c <= '9') return static_cast<Keyboard::Key>(Keyboard::NUM1 + (c - '1'));
    switch (c) {
        case '0': return Keyboard::NUM0;
        case ' ': return Keyboard::SPACE;
        // Raw mode leaves Enter as a carriage return; some terminals send a line feed.
        case '\r':
        case '\n': return Keyboard::RETURN;
        case '\t': return Keyboard::TAB;
        case 0x7f:
        case 0x08: return Keyboard::BACKSPACE;
        case '-': return Keyboard::MINUS;
        case '+': return Keyboard::PLUS;
        case '~': return Keyboard::TILDE;
        case '.': return Keyboard::PERIOD;
        case ',': return Keyboard::COMMA;
        case '/': return Keyboard::SLASH;
        case '=': return Keyboard::EQUAL;
        case '\\': return Keyboard::BACKSLASH;
        // Ctrl-\, which a terminal sends as the one byte its quit signal is bound to by default.
        case 0x1c: modifiers = CTRL_MODIFIER; return Keyboard::BACKSLASH;
        case '*': return Keyboard::MULTIPLY;
        case '\'':
        case '"': return Keyboard::QUOTE;
        case ';': return Keyboard::SEMICOLON;
        case '[': return Keyboard::LEFTBRACKET;
        case ']': return Keyboard::RIGHTBRACKET;
        default: break;
    }
    if (c >= 1 && c <= 26) {
        modifiers = CTRL_MODIFIER;
        return static_cast<Keyboard::Key>(Keyboard::A + (c - 1));
    }
    return Keyboard::UNDEFINED_KEY;
}

// The key of a CSI or SS3 sequence ending in a letter (xterm's cursor keys, Home, End, F1-F4).
Keyboard::Key letterKey(char final) {
    switch (final) {
        case 'A': return Keyboard::UPARROW;
        case 'B': return Keyboard::DOWNARROW;
        case 'C': return Keyboard::RIGHTARROW;
        case 'D': return Keyboard::LEFTARROW;
        case 'H': return Keyboard::HOME;
        case 'F': return Keyboard::END;
        case 'P': return Keyboard::F1;
        case 'Q': return Keyboard::F2;
        case 'R': return Keyboard::F3;
        case 'S': return Keyboard::F4;
        default: return Keyboard::UNDEFINED_KEY;
    }
}

// The key of an SS3 sequence: the keypad in application mode, then the letter keys.
Keyboard::Key ss3Key(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<Keyboard::Key>(Keyboard::NUMPAD0 + (final - 'p'));
    switch (final) {
        case 'o': return Keyboard::DIVIDE;
        case 'j': return Keyboard::MULTIPLY;
        case 'k': return Keyboard::PLUS;
        case 'm': return Keyboard::MINUS;
        case 'n': return Keyboard::PERIOD;
        case 'M': return Keyboard::RETURN;
        default: return letterKey(final);
    }
}

// What a keypad key types in application mode, as it does in a window: its digit or sign; 0 for
// none (Enter, the letter keys).
char32_t ss3Text(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<char32_t>('0' + (final - 'p'));
    switch (final) {
        case 'o': return U'/';
        case 'j': return U'*';
        case 'k': return U'+';
        case 'm': return U'-';
        case 'n': return U'.';
        default: return 0;
    }
}

// The key of a VT sequence "ESC [ number ~".
Keyboard::Key tildeKey(long number) {
    switch (number) {
        case 1:
        case 7: return Keyboard::HOME;
        case 2: return Keyboard::INSERT;
        case 3: return Keyboard::DELETE;
        case 4:
        case 8: return Keyboard::END;
        case 5: return Keyboard::PAGEUP;
        case 6: return Keyboard::PAGEDOWN;
        case 11: return Keyboard::F1;
        case 12: return Keyboard::F2;
        case 13: return Keyboard::F3;
        case 14: return Keyboard::F4;
        case 15: return Keyboard::F5;
        case 17: return Keyboard::F6;
        case 18: return Keyboard::F7;
        case 19: return Keyboard::F8;
        case 20: return Keyboard::F9;
        case 21: return Keyboard::F10;
        case 23: return Keyboard::F11;
        case 24: return Keyboard::F12;
        default: return Keyboard::UNDEFINED_KEY;
    }
}

// The engine's modifier mask of xterm's modifier parameter (1 + Shift 1, Alt 2, Ctrl 4).
int modifiersOfParameter(long parameter) {
    if (parameter < 2) return 0;
    long bits = parameter - 1;
    int modifiers = 0;
    if (bits & 1) modifiers |= SHIFT_MODIFIER;
    if (bits & 2) modifiers |= ALT_MODIFIER;
    if (bits & 4) modifiers |= CTRL_MODIFIER;
    return modifiers;
}

// Splits "12;3;45" into numbers; false for anything else (empty fields included).
bool parseNumbers(const std::string &text, std::vector<long> &numbers) {
    numbers.clear();
    long value = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Capped so that a long run of digits cannot overflow.
            value = std::min(value * 10 + (c - '0'), MAX_COORDINATE);
            digits = true;
        } else if (c == ';' && digits) {
            numbers.push_back(value);
            value = 0;
            digits = false;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    numbers.push_back(value);
    return true;
}

void pushKey(std::vector<TerminalInputItem> &out, Keyboard::Key key, int modifiers = 0) {
    if (key == Keyboard::UNDEFINED_KEY) return;
    TerminalInputItem item;
    item.kind = TerminalInputItem::KEY;
    item.key = key;
    item.modifiers = modifiers;
    out.push_back(item);
}

// Control characters are keys, never text.
void pushText(std::vector<TerminalInputItem> &out, char32_t code) {
    if (code < 0x20 || (code >= 0x7f && code < 0xa0)) return;
    TerminalInputItem item;
    item.kind = TerminalInputItem::TEXT;
    item.code = code;
    out.push_back(item);
}

// The mouse item of a button code: motion, a press of the button, or (final m) a release.
void pushMouseItem(std::vector<TerminalInputItem> &out, long code, long x, long y, bool release) {
    TerminalInputItem item;
    item.x = static_cast<int>(x);
    item.y = static_cast<int>(y);
    if (code & 4) item.modifiers |= SHIFT_MODIFIER;
    if (code & 8) item.modifiers |= ALT_MODIFIER;
    if (code & 16) item.modifiers |= CTRL_MODIFIER;
    if (code & 64) {
        // Wheel reports: 64 up, 65 down; the sideways ones (66, 67) and the wheel's releases in the
        // older form mean nothing here.
        if ((code & 3) > 1 || release) return;
        item.kind = TerminalInputItem::MOUSE_WHEEL;
        item.wheel = (code & 1) ? -1 : 1;
        out.push_back(item);
        return;
    }
    static const Mouse::Button BUTTONS[] = {Mouse::LEFT, Mouse::MIDDLE, Mouse::RIGHT,
                                            Mouse::UNDEFINED_MOUSE_BUTTON};
    item.button = BUTTONS[code & 3];
    if (code & 32) {
        item.kind = TerminalInputItem::MOUSE_MOVE;
    } else if (release) {
        item.kind = TerminalInputItem::MOUSE_RELEASE;
    } else if (item.button == Mouse::UNDEFINED_MOUSE_BUTTON) {
        // The older form's release, which does not say which button: every button goes up.
        item.kind = TerminalInputItem::MOUSE_RELEASE;
    } else {
        item.kind = TerminalInputItem::MOUSE_PRESS;
    }
    out.push_back(item);
}

// An older mouse report's three bytes; a cell beyond what the form can carry (a byte below 33)
// is dropped.
void pushLegacyMouse(std::vector<TerminalInputItem> &out, unsigned char code, unsigned char x,
                     unsigned char y) {
    if (code < 32 || x < 33 || y < 33) return;
    pushMouseItem(out, code - 32, x - 33, y - 33, false);
}

// An SGR mouse report "<b;x;y" ended by M (press or motion) or m (release).
void pushMouse(std::vector<TerminalInputItem> &out, const std::string &params, char final) {
    std::vector<long> numbers;
    if (!parseNumbers(params, numbers) || numbers.size() != 3) return;
    if (numbers[1] < 1 || numbers[2] < 1) return;
    // SGR releases name their button; a code of 3 names none and means nothing here.
    if ((numbers[0] & 3) == 3 && (numbers[0] & (32 | 64)) == 0) return;
    pushMouseItem(out, numbers[0], numbers[1] - 1, numbers[2] - 1, final == 'm');
}

}  // namespace

std::vector<TerminalInputItem> TerminalParser::feed(const std::string &bytes) {
    pending += bytes;
    std::vector<TerminalInputItem> out;
    // Parsed bytes are dropped once at the end: dropping them item by item would move the rest of a
    // large paste again for every key in it.
    size_t start = 0;
    size_t used = 0;
    while (start < pending.size()) {
        if (in_overlong) {
            // May use nothing, ending the skip: the next byte is then read as usual.
            start += skipOverlong(start);
            continue;
        }
        used = in_paste ? parsePaste(out, start) : parseOne(out, start);
        if (used == 0) break;
        start += used;
    }
    pending.erase(0, start);
    return out;
}

std::vector<TerminalInputItem> TerminalParser::flush() {
    std::vector<TerminalInputItem> out;
    if (pending.empty()) return out;
    if (in_paste) {
        // A paste whose end never came: what arrived is still the player's text.
        for (char32_t code : decodeUtf8(pending)) pushText(out, code);
        pending.clear();
        return out;
    }
    // Whatever followed the escape is read as typed keys: an Escape press quickly followed by '['
    // is more likely than a terminal cutting its own sequence.
    pushKey(out, Keyboard::ESCAPE);
    std::string rest = pending.substr(1);
    pending.clear();
    std::vector<TerminalInputItem> more = feed(rest);
    out.insert(out.end(), more.begin(), more.end());
    if (!pending.empty()) {
        std::vector<TerminalInputItem> last = flush();
        out.insert(out.end(), last.begin(), last.end());
    }
    return out;
}

bool TerminalParser::hasPending() const { return !pending.empty(); }

size_t TerminalParser::parseOne(std::vector<TerminalInputItem> &out, size_t start) {
    unsigned char c = static_cast<unsigned char>(pending[start]);
    if (c == ESC) return parseEscape(out, start);
    // Non-ASCII characters are text only: no key of the engine types them.
    if (c >= 0x80) return parseUtf8(out, start);
    int modifiers = 0;
    Keyboard::Key key = plainKey(c, modifiers);
    size_t before = out.size();
    pushKey(out, key, modifiers);
    if (c < 0x20 && out.size() > before) out.back().control = c;
    pushText(out, c);
    return 1;
}

size_t TerminalParser::skipOverlong(size_t start) {
    size_t i = start;
    while (i < pending.size()) {
        unsigned char c = static_cast<unsigned char>(pending[i]);
        if (c >= 0x20 && c <= 0x3f) {
            i++;
            continue;
        }
        // Whatever ends it, a final byte too, is read on its own: a key typed after a flood of garbage
        // still counts.
        in_overlong = false;
        return i - start;
    }
    return i - start;
}

size_t TerminalParser::parseUtf8(std::vector<TerminalInputItem> &out, size_t start) const {
    unsigned char c = static_cast<unsigned char>(pending[start]);
    size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    // A character cut at the end of a read waits for the rest of it.
    if (pending.size() - start < length) {
        for (size_t i = start + 1; i < pending.size(); i++) {
            if ((static_cast<unsigned char>(pending[i]) & 0xc0) != 0x80) {
                length = 1;
                break;
            }
        }
        if (length > 1) return 0;
    }
    size_t pos = start;
    bool valid = true;
    char32_t code = nextUtf8(pending, pos, &valid);
    // A stray byte is dropped rather than shown as a replacement character the player never typed.
    if (valid) pushText(out, code);
    return pos - start;
}

size_t TerminalParser::parsePaste(std::vector<TerminalInputItem> &out, size_t start) {
    size_t end = pending.find(PASTE_END, start);
    size_t stop = end;
    if (end == std::string::npos) {
        // Keep back what could be the start of the end marker, or a character cut at the end.
        stop = pending.size();
        size_t esc = pending.find(ESC, stop > start + PASTE_END_SIZE ? stop - PASTE_END_SIZE : start);
        if (esc != std::string::npos) {
            stop = esc;
        } else {
            size_t lead = stop;
            while (lead > start && (static_cast<unsigned char>(pending[lead - 1]) & 0xc0) == 0x80) lead--;
            if (lead > start) {
                unsigned char c = static_cast<unsigned char>(pending[lead - 1]);
                size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
                if (lead - 1 + length > stop) stop = lead - 1;
            }
        }
        if (stop == start) return 0;
    }
    std::string text = pending.substr(start, stop - start);
    for (char32_t code : decodeUtf8(text)) {
        // A pasted line break is text too, so that a pasted line can be read as one.
        if (code == U'\r') code = U'\n';
        if (code == U'\n') {
            TerminalInputItem item;
            item.kind = TerminalInputItem::TEXT;
            item.code = code;
            out.push_back(item);
            continue;
        }
        pushText(out, code);
    }
    if (end == std::string::npos) return stop - start;
    in_paste = false;
    return end + PASTE_END_SIZE - start;
}

size_t TerminalParser::parseEscape(std::vector<TerminalInputItem> &out, size_t start) {
    size_t size = pending.size() - start;
    if (size < 2) return 0;
    char next = pending[start + 1];
    if (next == '[') return parseCsi(out, start);
    if (next == 'O') {
        // The VT form of the cursor keys, Home, End and F1-F4.
        if (size < 3) return 0;
        pushKey(out, ss3Key(pending[start + 2]));
        pushText(out, ss3Text(pending[start + 2]));
        return 3;
    }
    unsigned char after = static_cast<unsigned char>(next);
    if (after > 0x20 && after < 0x7f) {
        // Alt with a key: the terminal sends an escape first. Alt-typed characters are commands, not text.
        int modifiers = 0;
        Keyboard::Key key = plainKey(after, modifiers);
        pushKey(out, key, modifiers | ALT_MODIFIER);
        return 2;
    }
    // An escape before anything else is the Escape key; what follows is read on its own.
    pushKey(out, Keyboard::ESCAPE);
    return 1;
}

size_t TerminalParser::parseCsi(std::vector<TerminalInputItem> &out, size_t start) {
    const char *p_seq = pending.data() + start;
    size_t size = pending.size() - start;
    if (size < 3) return 0;
    if (p_seq[2] == '[') {
        // The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
        if (size < 4) return 0;
        char letter = p_seq[3];
        if (letter >= 'A' && letter <= 'E')
            pushKey(out, static_cast<Keyboard::Key>(Keyboard::F1 + (letter - 'A')));
        return 4;
    }
    if (p_seq[2] == 'M') {
        // The older mouse report: "ESC [ M" and three raw bytes, each a number plus 32 (modes 1000
        // and 1003 without 1006). The bytes may be anything, so they are never read as keys.
        if (size < 6) return 0;
        pushLegacyMouse(out, static_cast<unsigned char>(p_seq[3]), static_cast<unsigned char>(p_seq[4]),
                        static_cast<unsigned char>(p_seq[5]));
        return 6;
    }
    bool mouse = p_seq[2] == '<';
    size_t i = mouse ? 3 : 2;
    for (; i < size; i++) {
        unsigned char c = static_cast<unsigned char>(p_seq[i]);
        if (c >= 0x40 && c <= 0x7e) break;
        // Not a parameter or intermediate byte: the sequence is broken; drop it up to here.
        if (c < 0x20 || c > 0x3f) return i;
        // Too long to be a terminal's: dropped, with the rest of it however the input is cut into
        // reads, so that what follows reads the same either way.
        if (i >= MAX_SEQUENCE) {
            in_overlong = true;
            return i + 1;
        }
    }
    // No end yet: wait.
    if (i == size) return 0;

    char final = p_seq[i];
    size_t params_start = mouse ? 3 : 2;
    std::string params(p_seq + params_start, i - params_start);
    if (mouse) {
        if (final == 'M' || final == 'm') pushMouse(out, params, final);
    } else if (final == '~') {
        std::vector<long> numbers;
        if (parseNumbers(params, numbers)) {
            if (numbers[0] == 200) {
                in_paste = true;
            } else {
                pushKey(out, tildeKey(numbers[0]), numbers.size() > 1 ? modifiersOfParameter(numbers[1]) : 0);
            }
        }
    } else if (final == 'Z') {
        pushKey(out, Keyboard::TAB, SHIFT_MODIFIER);
    } else {
        // Modified forms such as "ESC [ 1 ; 5 A" (Ctrl) name the same key with its modifiers.
        std::vector<long> numbers;
        int modifiers = 0;
        if (parseNumbers(params, numbers) && numbers.size() > 1) modifiers = modifiersOfParameter(numbers[1]);
        pushKey(out, letterKey(final), modifiers);
    }
    return i + 1;
}

}  // namespace zk
