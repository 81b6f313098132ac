/*
 * Holds a recorded run in memory and converts events and key names to and from the form the text
 * format uses. Steps are kept sorted by number: addStep refuses one that would break the order,
 * and findStep relies on it for a binary search. inputOf flattens an event into a plain Input
 * whose flags tell its kind, with no flag meaning keyboard. keyName and keyOf are a pair, so a key
 * written by one is read back by the other, by name or by number.
 */
#include "Recording.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"

#include <algorithm>  // std::lower_bound
#include <climits>
#include <cstdlib>  // std::strtoll

namespace zk {

namespace {

// Names of the keys numbered beyond BACKSPACE.
const struct {
    // The enumerator's value, searched for one by one, since these keys are not looked up by
    // position.
    int key;
    const char *name;
} HIGH_KEY_NAMES[] = {
    {Keyboard::LEFTALT, "LEFTALT"},
    {Keyboard::RIGHTALT, "RIGHTALT"},
    {Keyboard::LEFTBRACKET, "LEFTBRACKET"},
    {Keyboard::RIGHTBRACKET, "RIGHTBRACKET"},
    {Keyboard::PAGEUP, "PAGEUP"},
    {Keyboard::PAGEDOWN, "PAGEDOWN"},
    {Keyboard::END, "END"},
    {Keyboard::HOME, "HOME"},
    {Keyboard::INSERT, "INSERT"},
    {Keyboard::DELETE, "DELETE"},
    {Keyboard::DIVIDE, "DIVIDE"},
    {Keyboard::NUMPAD0, "NUMPAD0"},
    {Keyboard::NUMPAD1, "NUMPAD1"},
    {Keyboard::NUMPAD2, "NUMPAD2"},
    {Keyboard::NUMPAD3, "NUMPAD3"},
    {Keyboard::NUMPAD4, "NUMPAD4"},
    {Keyboard::NUMPAD5, "NUMPAD5"},
    {Keyboard::NUMPAD6, "NUMPAD6"},
    {Keyboard::NUMPAD7, "NUMPAD7"},
    {Keyboard::NUMPAD8, "NUMPAD8"},
    {Keyboard::NUMPAD9, "NUMPAD9"},
    {Keyboard::F13, "F13"},
    {Keyboard::F14, "F14"},
    {Keyboard::F15, "F15"},
};

// Key names by value, from SPACE (0) to BACKSPACE (72).
const char *const KEY_NAMES[] = {
    "SPACE",       "RETURN",
    "ESCAPE",      "TAB",
    "LEFTARROW",   "RIGHTARROW",
    "UPARROW",     "DOWNARROW",
    "PAUSE",       "MINUS",
    "PLUS",        "TILDE",
    "PERIOD",      "COMMA",
    "SLASH",       "EQUAL",
    "BACKSLASH",   "MULTIPLY",
    "QUOTE",       "SEMICOLON",
    "LEFTCONTROL", "RIGHTCONTROL",
    "LEFTSHIFT",   "RIGHTSHIFT",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "A",           "B",
    "C",           "D",
    "E",           "F",
    "G",           "H",
    "I",           "J",
    "K",           "L",
    "M",           "N",
    "O",           "P",
    "Q",           "R",
    "S",           "T",
    "U",           "V",
    "W",           "X",
    "Y",           "Z",
    "NUM1",        "NUM2",
    "NUM3",        "NUM4",
    "NUM5",        "NUM6",
    "NUM7",        "NUM8",
    "NUM9",        "NUM0",
    "BACKSPACE",
};
// Follows the table's length: 73 entries, so the valid indexes are 0 to 72.
const int KEY_NAME_COUNT = static_cast<int>(sizeof KEY_NAMES / sizeof KEY_NAMES[0]);

}  // namespace

// Compares just the fields that belong to the shared kind, so leftovers in the other fields do not
// make two inputs differ. Positions are compared exactly, without a tolerance.
bool Recording::Input::operator==(const Input &other) const {
    if (is_mouse != other.is_mouse || is_text != other.is_text || is_resize != other.is_resize) return false;
    if (is_text) return code == other.code;
    if (is_resize)
        return width == other.width && height == other.height && columns == other.columns &&
               rows == other.rows;
    if (!is_mouse)
        return key == other.key && keyboard_action == other.keyboard_action && repeat == other.repeat &&
               modifiers == other.modifiers;
    return mouse_action == other.mouse_action && mouse_button == other.mouse_button && x == other.x &&
           y == other.y && modifiers == other.modifiers && wheel == other.wheel;
}

bool Recording::Step::operator==(const Step &other) const {
    return step == other.step && inputs == other.inputs && path_work == other.path_work;
}

Recording::Recording() : seed(0), end(0) {}

int Recording::getSeed() const { return seed; }

void Recording::setSeed(int new_seed) { seed = new_seed; }

int Recording::getEnd() const { return end; }

void Recording::setEnd(int new_end) { end = new_end; }

const std::vector<Recording::Step> &Recording::getSteps() const { return steps; }

// Equal numbers are refused as well as lower ones: after step 12, both 12 and 11 return -1 and 13
// is added. Without this findStep could miss steps.
int Recording::addStep(const Step &step) {
    if (!steps.empty() && step.step <= steps.back().step) return -1;
    steps.push_back(step);
    return 0;
}

// The pointer leads into the vector, so a later addStep can make it invalid.
const Recording::Step *Recording::findStep(int step) const {
    auto it = std::lower_bound(steps.begin(), steps.end(), step,
                               [](const Step &s, int number) { return s.step < number; });
    // lower_bound stops at the first step not below the wanted one, which need not be a match.
    // With steps 12, 40 and 41, looking for 30 stops at 40 and gives null; looking for 50 stops at
    // the end.
    return (it != steps.end() && it->step == step) ? &*it : nullptr;
}

bool Recording::inputOf(const Event *p_event, Input &input) {
    // Starts from the defaults so that an Input used before keeps no flag of another kind. A null
    // event fails each cast below and returns false.
    input = Input();
    if (auto p_keyboard = dynamic_cast<const EventKeyboard *>(p_event)) {
        input.key = p_keyboard->getKey();
        input.keyboard_action = p_keyboard->getKeyboardAction();
        input.repeat = p_keyboard->isRepeat();
        input.modifiers = p_keyboard->getModifiers();
        return true;
    }
    if (auto p_mouse = dynamic_cast<const EventMouse *>(p_event)) {
        input.is_mouse = true;
        input.mouse_action = p_mouse->getMouseAction();
        input.mouse_button = p_mouse->getMouseButton();
        input.x = p_mouse->getMousePosition().getX();
        input.y = p_mouse->getMousePosition().getY();
        input.modifiers = p_mouse->getModifiers();
        input.wheel = p_mouse->getWheel();
        return true;
    }
    if (auto p_text = dynamic_cast<const EventText *>(p_event)) {
        input.is_text = true;
        input.code = p_text->getCode();
        return true;
    }
    if (auto p_resize = dynamic_cast<const EventResize *>(p_event)) {
        input.is_resize = true;
        input.width = p_resize->getWidth();
        input.height = p_resize->getHeight();
        input.columns = p_resize->getColumns();
        input.rows = p_resize->getRows();
        return true;
    }
    return false;
}

// The position in KEY_NAMES is the key's value, so 36 gives "A". A value in neither table comes
// out as digits, even -1, which keyOf can read again.
std::string Recording::keyName(int key) {
    if (key >= 0 && key < KEY_NAME_COUNT) return KEY_NAMES[key];
    for (const auto &high : HIGH_KEY_NAMES) {
        if (high.key == key) return high.name;
    }
    return std::to_string(key);
}

// Names must match in case. A number is accepted for keys that have a name too, so "36" and "A"
// give the same key, and it is not checked against the known keys.
bool Recording::keyOf(const std::string &name, int &key) {
    for (int i = 0; i < KEY_NAME_COUNT; i++) {
        if (name == KEY_NAMES[i]) {
            key = i;
            return true;
        }
    }
    for (const auto &high : HIGH_KEY_NAMES) {
        if (name == high.name) {
            key = high.key;
            return true;
        }
    }
    // Keys without a name are written as their number.
    return intOf(name, key);
}

bool Recording::intOf(const std::string &word, int &value) {
    size_t first = (!word.empty() && word[0] == '-') ? 1 : 0;
    // Refuses an empty word and a lone minus. Twelve characters are enough for the longest int,
    // "-2147483648" with eleven, and few enough that strtoll cannot overflow.
    if (first == word.size() || word.size() > 12) return false;
    for (size_t i = first; i < word.size(); i++) {
        // Checked by hand because strtoll would also take leading blanks, a plus sign and trailing
        // text.
        if (word[i] < '0' || word[i] > '9') return false;
    }
    long long n = std::strtoll(word.c_str(), nullptr, 10);
    // Catches words that are short enough but too large, such as "99999999999".
    if (n < INT_MIN || n > INT_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace zk
