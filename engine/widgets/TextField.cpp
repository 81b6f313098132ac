/*
 * Edits a line held as code points, with the cursor as an index into them, and keeps a UTF-8 copy
 * for callers. Handle passes text events to insert and pressed editing keys to takeKey; both call
 * textChanged after altering the text, so the copy stays in step. Enter sets done, which stops
 * handle until setText clears it. Draw works out the sideways scroll afresh each time and stores
 * nothing.
 */
#include "TextField.h"

#include "Console.h"
#include "DisplayWidth.h"
#include "EventKeyboard.h"
#include "EventText.h"
#include "LogManager.h"
#include "Theme.h"
#include "Utf8.h"

#include <algorithm>  // std::max

namespace zk {

namespace {

// What a field can hold and show: no control characters (Enter and the like come as keys), nothing
// a terminal cannot show alone (combining marks, format characters).
bool isShowable(char32_t code) { return code >= 0x20 && displayWidth(code) > 0; }

}  // namespace

TextField::TextField(int new_width)
    : width(new_width), max_length(DEFAULT_MAX_LENGTH), cursor(0), done(false) {
    if (width < 1) {
        LogManager::getInstance().writeLog(
            "TextField::TextField(): Warning! width %d is less than 1: 1 used.", new_width);
        width = 1;
    }
}

bool TextField::handle(const Event *p_event) {
    if (!p_event || !focused || done) return false;
    if (p_event->getType() == TEXT_EVENT) {
        char32_t code = static_cast<const EventText *>(p_event)->getCode();
        // A character that cannot be shown is dropped, yet its event still counts as used.
        if (isShowable(code)) insert(code);
        return true;
    }
    if (p_event->getType() != KEYBOARD_EVENT) return false;
    auto p_key = static_cast<const EventKeyboard *>(p_event);
    // Comes before the key action test, so releases of typing keys are claimed along with presses.
    if (isTypingKey(*p_key)) return true;
    if (p_key->getKeyboardAction() != KEY_PRESSED) {
        // The releases and holds of the field's own keys are the field's too.
        switch (p_key->getKey()) {
            case Keyboard::LEFTARROW:
            case Keyboard::RIGHTARROW:
            case Keyboard::HOME:
            case Keyboard::END:
            case Keyboard::BACKSPACE:
            case Keyboard::DELETE:
            case Keyboard::RETURN: return true;
            default: return false;
        }
    }
    return takeKey(*p_key);
}

bool TextField::takeKey(const EventKeyboard &key) {
    switch (key.getKey()) {
        case Keyboard::LEFTARROW:
            // At the start of the text the key does nothing but is still claimed, so the game does
            // not act on it.
            if (cursor > 0) cursor--;
            return true;
        case Keyboard::RIGHTARROW:
            if (cursor < text.size()) cursor++;
            return true;
        case Keyboard::HOME: cursor = 0; return true;
        case Keyboard::END: cursor = text.size(); return true;
        case Keyboard::BACKSPACE:
            if (cursor > 0) {
                // The cursor steps back first and then names the character to erase: at 3 in
                // "abcd" it removes "c" and stays at 2.
                text.erase(--cursor, 1);
                textChanged();
            }
            return true;
        case Keyboard::DELETE:
            if (cursor < text.size()) {
                // Erases the character under the cursor, so the cursor's index does not change.
                text.erase(cursor, 1);
                textChanged();
            }
            return true;
        case Keyboard::RETURN:
            // A held Enter (from the screen before, say) finishes nothing.
            if (!key.isRepeat()) done = true;
            return true;
        default: return false;
    }
}

void TextField::insert(char32_t code) {
    if (text.size() >= static_cast<size_t>(max_length)) return;
    // The character goes in before the cursor, which then moves past it: "b" at 1 in "ac" gives
    // "abc" with the cursor at 2.
    text.insert(cursor++, 1, code);
    textChanged();
}

// Must follow every change to text, or getText would return the old contents. It rebuilds the
// whole string in the existing member, so a reference from getText shows later edits too.
void TextField::textChanged() {
    utf8_text.clear();
    for (char32_t code : text) appendUtf8(utf8_text, code);
}

const std::string &TextField::getText() const { return utf8_text; }

void TextField::setText(const std::string &utf8) {
    text.clear();
    // Characters left out do not count towards the maximum. The argument may be this field's own
    // getText(), because utf8_text is not cleared until the loop has finished.
    for (char32_t code : decodeUtf8(utf8)) {
        if (text.size() >= static_cast<size_t>(max_length)) break;
        if (isShowable(code)) text += code;
    }
    cursor = text.size();
    done = false;
    textChanged();
}

bool TextField::isDone() const { return done; }

void TextField::setMaxLength(int characters) {
    if (characters < 0) {
        LogManager::getInstance().writeLog(
            "TextField::setMaxLength(): Warning! %d characters is less than 0: 0 used.", characters);
        characters = 0;
    }
    max_length = characters;
    if (text.size() > static_cast<size_t>(max_length)) {
        text.resize(static_cast<size_t>(max_length));
        // Cutting the end can leave the cursor outside the text: with 10 characters, cursor 8 and
        // a new maximum of 5, it moves to 5.
        cursor = std::min(cursor, text.size());
        textChanged();
    }
}

int TextField::getMaxLength() const { return max_length; }

int TextField::getCursor() const { return static_cast<int>(cursor); }

void TextField::draw(Console &console, int x, int y) const {
    const Theme &theme = Theme::current();
    console.fill(x, y, width, 1, U' ', theme.field_fg, theme.field_bg);
    const bool show_cursor = focused && !done;
    // The first character shown: as far left as lets the cursor (one cell past the text at its
    // end) still show inside the width.
    size_t first = 0;
    // Counts the cells before the cursor plus one for the cursor itself, then drops characters
    // from the left until they fit. With width 5 and the cursor after 8 narrow characters, 9 cells
    // shrink to 5 and first becomes 4.
    long long columns = show_cursor ? 1 : 0;
    for (size_t i = 0; i < cursor; i++) columns += displayWidth(text[i]);
    while (first < cursor && columns > width) columns -= displayWidth(text[first++]);
    long long column = x;
    const long long end = static_cast<long long>(x) + width;
    for (size_t i = first; i < text.size(); i++) {
        int cols = displayWidth(text[i]);
        // A wide character that would cross the right edge is left out whole, and its cell keeps
        // the field's background.
        if (column + cols > end) break;
        bool at_cursor = show_cursor && i == cursor;
        console.put(static_cast<int>(column), y, text[i], at_cursor ? theme.cursor_fg : theme.field_fg,
                    at_cursor ? theme.cursor_bg : theme.field_bg);
        column += cols;
    }
    // At the end of the text no character lies under the cursor, so a space is drawn in its
    // colours.
    if (show_cursor && cursor == text.size() && column < end)
        console.put(static_cast<int>(column), y, U' ', theme.cursor_fg, theme.cursor_bg);
}

}  // namespace zk
