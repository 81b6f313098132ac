/*
 * Turns the input events a game receives into short words, so that what a window and a terminal
 * delivered can be compared as plain strings against a table of scripts. describeInput makes one
 * word of one event; comparableInput filters a list of such words, folds auto-repeats and joins
 * the rest with blanks, in the form the table's expected texts have. The filters know an event
 * only by the prefix, quote or mark of its word, so a change of spelling in describeInput has to
 * be matched in them. Nothing is remembered between calls.
 */
#include "InputScript.h"

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventResize.h"
#include "EventText.h"
#include "Utf8.h"

#include <sstream>

namespace zktest {

namespace {

// Mouse reports at cell (5, 3) in the SGR form, 1-based: column 6, row 4. Button codes: 0 left,
// 2 right, 64 and 65 the wheel; +4 Shift, +8 Alt, +16 Ctrl.
const std::vector<InputScript> SCRIPTS = {
    {"Tap", "key d", "send-keys -t zk d", "D+ 'd' D-", false, false},
    {"NamedKeys", "key Home End Prior Next Insert Delete F5", "send-keys -t zk Home End PPage NPage IC DC F5",
     "Home+ Home- End+ End- PageUp+ PageUp- PageDown+ PageDown- Insert+ Insert- Delete+ Delete- F5+ F5-",
     false, false},
    {"TypedText", "type '<?\xC3\xA9'", "send-keys -t zk -l '<?\xC3\xA9'", "'<' '?' '\xC3\xA9'", true, false},
    {"ShiftedLetter", "key shift+d", "send-keys -t zk D", "D+/s 'D' D-", false, false},
    {"CtrlLetter", "key ctrl+a", "send-keys -t zk C-a", "A+/c A-", false, false},
    // Alt with a letter is a command: no text.
    {"AltLetter", "key alt+x", "send-keys -t zk M-x", "X+/a X-", false, false},
    {"HeldKeyRepeats", "w", "send-keys -t zk w w w w w", "W+ 'w' W+r 'w' W-", false, true},
    {"Paste", "", "set-buffer -- 'a \xC3\xA9' \\; paste-buffer -p -t zk", "'a' ' ' '\xC3\xA9'", false, false},
    {"CtrlClick", "keydown ctrl click 1 keyup ctrl", "send-keys -t zk -l '\x1b[<16;6;4M\x1b[<16;6;4m'",
     "click0@5,3/c release0@5,3/c", false, false},
    {"ShiftRightClick", "keydown shift click 3 keyup shift", "send-keys -t zk -l '\x1b[<6;6;4M\x1b[<6;6;4m'",
     "click1@5,3/s release1@5,3/s", false, false},
    {"AltClick", "keydown alt click 1 keyup alt", "send-keys -t zk -l '\x1b[<8;6;4M\x1b[<8;6;4m'",
     "click0@5,3/a release0@5,3/a", false, false},
    {"WheelUpAndDown", "click 4 click 5", "send-keys -t zk -l '\x1b[<64;6;4M\x1b[<65;6;4M'",
     "wheel+1@5,3 wheel-1@5,3", false, false},
    // 1280 x 960 pixels are 100 x 30 cells of 12.8 x 32.
    {"Resize", "windowsize %WINDOW 1280 960", "resize-window -t zk -x 100 -y 30", "resize1280x960/100x30",
     false, false},
};

struct KeyName {
    zk::Keyboard::Key key;
    const char *name;
};

// Names fixed here take precedence over zk::toString in keyName. The six Shift, Ctrl and Alt names
// are repeated in isModifierKey and must stay the same in both, or the modifiers' own presses
// would remain in the transcript.
const KeyName KEY_NAMES[] = {
    {zk::Keyboard::HOME, "Home"},
    {zk::Keyboard::END, "End"},
    {zk::Keyboard::PAGEUP, "PageUp"},
    {zk::Keyboard::PAGEDOWN, "PageDown"},
    {zk::Keyboard::INSERT, "Insert"},
    {zk::Keyboard::DELETE, "Delete"},
    {zk::Keyboard::RETURN, "Enter"},
    {zk::Keyboard::ESCAPE, "Escape"},
    {zk::Keyboard::TAB, "Tab"},
    {zk::Keyboard::BACKSPACE, "Backspace"},
    {zk::Keyboard::UPARROW, "Up"},
    {zk::Keyboard::DOWNARROW, "Down"},
    {zk::Keyboard::LEFTARROW, "Left"},
    {zk::Keyboard::RIGHTARROW, "Right"},
    {zk::Keyboard::LEFTSHIFT, "LShift"},
    {zk::Keyboard::RIGHTSHIFT, "RShift"},
    {zk::Keyboard::LEFTCONTROL, "LCtrl"},
    {zk::Keyboard::RIGHTCONTROL, "RCtrl"},
    {zk::Keyboard::LEFTALT, "LAlt"},
    {zk::Keyboard::RIGHTALT, "RAlt"},
    {zk::Keyboard::F1, "F1"},
    {zk::Keyboard::F2, "F2"},
    {zk::Keyboard::F3, "F3"},
    {zk::Keyboard::F4, "F4"},
    {zk::Keyboard::F5, "F5"},
    {zk::Keyboard::F6, "F6"},
    {zk::Keyboard::F7, "F7"},
    {zk::Keyboard::F8, "F8"},
    {zk::Keyboard::F9, "F9"},
    {zk::Keyboard::F10, "F10"},
    {zk::Keyboard::F11, "F11"},
    {zk::Keyboard::F12, "F12"},
};

// A key with no name, or whose name is a blank, becomes "#" and its number: a blank inside a word
// would look like the separator comparableInput puts between words.
std::string keyName(zk::Keyboard::Key key) {
    for (const KeyName &k : KEY_NAMES) {
        if (k.key == key) return k.name;
    }
    std::string name = zk::toString(key);
    return name.empty() || name == " " ? "#" + std::to_string(key) : name;
}

// The letters come in the fixed order s, c, a, so Ctrl and Shift together give "/sc" and one
// combination has one spelling.
std::string modifierSuffix(int modifiers) {
    std::string suffix;
    if (modifiers & zk::SHIFT_MODIFIER) suffix += "s";
    if (modifiers & zk::CTRL_MODIFIER) suffix += "c";
    if (modifiers & zk::ALT_MODIFIER) suffix += "a";
    return suffix.empty() ? "" : "/" + suffix;
}

// The action's number indexes the array, so the array's order must follow the action values; a
// number outside 0 to 4 gives "mouse?". A wheel step of 1 needs its plus added, while -1 brings
// its own sign from to_string. A move carries no button.
std::string describeMouse(const zk::EventMouse &mouse) {
    const char *actions[] = {"click", "held", "move", "release", "wheel"};
    int action = mouse.getMouseAction();
    std::string word = action >= 0 && action <= 4 ? actions[action] : "mouse?";
    if (action == zk::WHEEL) {
        word += mouse.getWheel() > 0 ? "+" : "";
        word += std::to_string(mouse.getWheel());
    } else if (action != zk::MOVED) {
        word += std::to_string(mouse.getMouseButton());
    }
    word += "@" + std::to_string(mouse.getCellX()) + "," + std::to_string(mouse.getCellY());
    return word + modifierSuffix(mouse.getModifiers());
}

// The mark after the name is required, so a longer key name that merely begins with the same
// letters is not dropped.
bool isModifierKey(const std::string &word) {
    for (const char *name : {"LShift", "RShift", "LCtrl", "RCtrl", "LAlt", "RAlt"}) {
        std::string prefix(name);
        if (word.compare(0, prefix.size(), prefix) == 0 && word.size() > prefix.size() &&
            (word[prefix.size()] == '+' || word[prefix.size()] == '-' || word[prefix.size()] == '='))
            return true;
    }
    return false;
}

// The word must not be empty. Text is ruled out before the mark is looked for, because the typed
// character '=' has its equals sign at index 1 and would pass for a hold.
bool isHoldOrMove(const std::string &word) {
    if (word.rfind("held", 0) == 0 || word.rfind("move@", 0) == 0) return true;
    // A key word is its name, then +, - or =, then perhaps r and /modifiers.
    if (word[0] == '\'') return false;
    // Searching from index 1 skips a key name that is itself a mark: "=+" is a press of the key
    // named "=", "==" its hold.
    size_t mark = word.find_first_of("+-=", 1);
    return mark != std::string::npos && word[mark] == '=';
}

}  // namespace

const std::vector<InputScript> &inputScripts() { return SCRIPTS; }

// GoogleTest finds this through the argument's namespace, so it has to stay in zktest beside
// InputScript.
void PrintTo(const InputScript &script, std::ostream *os) { *os << script.name; }

// The event must not be null. One of a type not handled here gives "?" and its type, so it shows
// up in a transcript instead of vanishing.
std::string describeInput(const zk::Event *p_event) {
    if (auto p_key = dynamic_cast<const zk::EventKeyboard *>(p_event)) {
        const char *actions[] = {"+", "-", "="};
        int action = p_key->getKeyboardAction();
        std::string word = keyName(p_key->getKey()) + (action >= 0 && action <= 2 ? actions[action] : "?");
        // The r directly follows the plus, before any modifiers, as in "W+r/s"; comparableInput
        // looks for "+r".
        if (p_key->isRepeat()) word += "r";
        return word + modifierSuffix(p_key->getModifiers());
    }
    if (auto p_text = dynamic_cast<const zk::EventText *>(p_event))
        return "'" + zk::utf8Of(p_text->getCode()) + "'";
    if (auto p_mouse = dynamic_cast<const zk::EventMouse *>(p_event)) return describeMouse(*p_mouse);
    if (auto p_resize = dynamic_cast<const zk::EventResize *>(p_event)) {
        return "resize" + std::to_string(p_resize->getWidth()) + "x" + std::to_string(p_resize->getHeight()) +
               "/" + std::to_string(p_resize->getColumns()) + "x" + std::to_string(p_resize->getRows());
    }
    return "?" + p_event->getType();
}

// Filtering comes first, so that a repeat and its text are neighbours in the second pass even if a
// hold report stood between them. "W+ 'w' W+r 'w' W+r 'w' W-" becomes "W+ 'w' W+r 'w' W-".
std::string comparableInput(const std::vector<std::string> &words, bool text_only) {
    std::vector<std::string> kept;
    for (const std::string &word : words) {
        if (word.empty()) continue;
        if (text_only && word[0] != '\'') continue;
        if (isModifierKey(word) || isHoldOrMove(word)) continue;
        kept.push_back(word);
    }
    std::ostringstream out;
    std::string last_repeat;
    for (size_t i = 0; i < kept.size(); i++) {
        const std::string &word = kept[i];
        bool repeat = word[0] != '\'' && word.find("+r") != std::string::npos;
        if (repeat) {
            // A repeat and the text it typed, the same as the last repeat: one more of the run.
            std::string with_text = word + (i + 1 < kept.size() && kept[i + 1][0] == '\'' ? kept[i + 1] : "");
            if (with_text == last_repeat) {
                // The repeat's text was part of the comparison, so it is skipped together with the
                // repeat.
                if (with_text != word) i++;
                continue;
            }
            last_repeat = with_text;
        } else if (word[0] != '\'') {
            // Only a key or mouse word that is no repeat ends the run. Text must not, since the
            // first repeat's own text is handled before the second repeat arrives.
            last_repeat.clear();
        }
        if (out.tellp() > 0) out << ' ';
        out << word;
    }
    return out.str();
}

}  // namespace zktest
