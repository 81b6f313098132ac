/*
 * Maps a browser key code to an engine key in two stages. Letters, digits, numpad digits and F1 to
 * F12 are computed from the character or number that ends the code, and what remains is looked up
 * in a table by exact match. The computed ranges rely on the engine's key values being consecutive
 * within each range.
 */
#include "BrowserKeys.h"

#include <cstring>  // std::strcmp

namespace zk {

namespace {

// Keys the engine has no name for keep the number the window gives them: its own code + 97.
const int UNNAMED = 97;

struct CodeKey {
    const char *code;
    int key;
};

// Several codes may share a key, as Enter and NumpadEnter do. The sums at the end must agree with
// engineKeyOf: "Minus" is 56 + 97 = 153, the number a window code of 56 gets there.
const CodeKey CODE_KEYS[] = {
    {"Space", Keyboard::SPACE},
    {"Enter", Keyboard::RETURN},
    {"NumpadEnter", Keyboard::RETURN},
    {"Escape", Keyboard::ESCAPE},
    {"Tab", Keyboard::TAB},
    {"ArrowLeft", Keyboard::LEFTARROW},
    {"ArrowRight", Keyboard::RIGHTARROW},
    {"ArrowUp", Keyboard::UPARROW},
    {"ArrowDown", Keyboard::DOWNARROW},
    {"Pause", Keyboard::PAUSE},
    {"NumpadSubtract", Keyboard::MINUS},
    {"NumpadAdd", Keyboard::PLUS},
    {"Backquote", Keyboard::TILDE},
    {"Period", Keyboard::PERIOD},
    {"NumpadDecimal", Keyboard::PERIOD},
    {"Comma", Keyboard::COMMA},
    {"Slash", Keyboard::SLASH},
    {"Equal", Keyboard::EQUAL},
    {"Backslash", Keyboard::BACKSLASH},
    {"NumpadMultiply", Keyboard::MULTIPLY},
    {"Quote", Keyboard::QUOTE},
    {"Semicolon", Keyboard::SEMICOLON},
    {"ControlLeft", Keyboard::LEFTCONTROL},
    {"ControlRight", Keyboard::RIGHTCONTROL},
    {"ShiftLeft", Keyboard::LEFTSHIFT},
    {"ShiftRight", Keyboard::RIGHTSHIFT},
    {"Backspace", Keyboard::BACKSPACE},
    {"AltLeft", Keyboard::LEFTALT},
    {"AltRight", Keyboard::RIGHTALT},
    {"BracketLeft", Keyboard::LEFTBRACKET},
    {"BracketRight", Keyboard::RIGHTBRACKET},
    {"PageUp", Keyboard::PAGEUP},
    {"PageDown", Keyboard::PAGEDOWN},
    {"End", Keyboard::END},
    {"Home", Keyboard::HOME},
    {"Insert", Keyboard::INSERT},
    {"Delete", Keyboard::DELETE},
    {"NumpadDivide", Keyboard::DIVIDE},
    {"MetaLeft", 40 + UNNAMED},
    {"MetaRight", 44 + UNNAMED},
    {"ContextMenu", 45 + UNNAMED},
    {"Minus", 56 + UNNAMED},
    {"F13", 97 + UNNAMED},
    {"F14", 98 + UNNAMED},
    {"F15", 99 + UNNAMED},
};

// compare clamps to the text's length, so a text shorter than the prefix simply doesn't match.
// rest is written only on a match.
bool startsWith(const std::string &text, const char *prefix, size_t &rest) {
    size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0) return false;
    rest = length;
    return true;
}

}  // namespace

int engineKeyOfBrowserCode(const std::string &code) {
    size_t rest = 0;
    // KeyA..KeyZ, Digit0..Digit9, Numpad0..Numpad9, F1..F12.
    if (code.size() == 4 && startsWith(code, "Key", rest) && code[3] >= 'A' && code[3] <= 'Z')
        return Keyboard::A + (code[3] - 'A');
    // Zero is handled apart, so only NUM1 to NUM9 need to be consecutive: "Digit7" is NUM1 + 6.
    if (code.size() == 6 && startsWith(code, "Digit", rest) && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? Keyboard::NUM0 : Keyboard::NUM1 + (code[5] - '1');
    // The exact length keeps names such as "NumpadAdd" out; they are found in the table.
    if (code.size() == 7 && startsWith(code, "Numpad", rest) && code[6] >= '0' && code[6] <= '9')
        return Keyboard::NUMPAD0 + (code[6] - '0');
    // "F" alone is "KeyF" in browser codes, so a leading F here means a function key. "F10" gives
    // 1, then 1 * 10 + 0 = 10, and so F1 + 9.
    if ((code.size() == 2 || code.size() == 3) && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int number = code[1] - '0';
        if (code.size() == 3) {
            if (code[2] < '0' || code[2] > '9') return Keyboard::UNDEFINED_KEY;
            number = number * 10 + (code[2] - '0');
        }
        // Higher numbers fall through to the table, where "F13" is found as 97 + 97 = 194 and
        // "F25" is not found.
        if (number >= 1 && number <= 12) return Keyboard::F1 + (number - 1);
    }
    for (const CodeKey &entry : CODE_KEYS) {
        if (code == entry.code) return entry.key;
    }
    return Keyboard::UNDEFINED_KEY;
}

}  // namespace zk
