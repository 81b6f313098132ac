/*
 * Holds one key report and turns keys into the text they stand for. The conversion looks up
 * symbols first, then computes letters and digits from their place in the enum.
 */
#include "EventKeyboard.h"

namespace zk {

std::string toString(Keyboard::Key key) {
    using namespace Keyboard;
    switch (key) {
        case SPACE: return " ";
        case MINUS: return "-";
        case PLUS: return "+";
        case TILDE: return "~";
        case PERIOD: return ".";
        case COMMA: return ",";
        case SLASH: return "/";
        case EQUAL: return "=";
        case BACKSLASH: return "\\";
        case MULTIPLY: return "*";
        case QUOTE: return "\"";
        case SEMICOLON: return ";";
        case NUM0: return "0";
        default: break;
    }
    // Relies on A to Z being consecutive in the enum: C is A + 2, which gives 'C'.
    if (key >= A && key <= Z) return std::string(1, static_cast<char>('A' + (key - A)));
    // NUM0 follows NUM9 in the enum, so it needs its own case above; NUM7 gives '1' + 6, or '7'.
    if (key >= NUM1 && key <= NUM9) return std::string(1, static_cast<char>('1' + (key - NUM1)));
    return "";
}

EventKeyboard::EventKeyboard()
    : key_val(Keyboard::UNDEFINED_KEY), keyboard_action(UNDEFINED_KEYBOARD_ACTION), repeat(false) {
    setType(KEYBOARD_EVENT);
}

// Both bases must be named here, or they would be default-constructed and the copy would lose its
// type and modifiers.
EventKeyboard::EventKeyboard(const EventKeyboard &other)
    : Event(other),
      ModifierKeys(other),
      key_val(other.key_val),
      keyboard_action(other.keyboard_action),
      repeat(other.repeat) {}

void EventKeyboard::setKey(Keyboard::Key new_key) { key_val = new_key; }

Keyboard::Key EventKeyboard::getKey() const { return key_val; }

void EventKeyboard::setKeyboardAction(EventKeyboardAction new_action) { keyboard_action = new_action; }

EventKeyboardAction EventKeyboard::getKeyboardAction() const { return keyboard_action; }

bool EventKeyboard::isRepeat() const { return repeat; }

void EventKeyboard::setRepeat(bool new_repeat) { repeat = new_repeat; }

}  // namespace zk
