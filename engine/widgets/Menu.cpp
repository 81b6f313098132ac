/*
 * Turns events into a selected index and two end flags, chosen and cancelled. Handle sends text
 * through itemOfLetter to choose, mouse events to takeMouse and pressed keys to takeKey. Once
 * either flag is set it refuses events until reset. Draw records its area and first visible item
 * in mutable fields, which itemAt, takeMouse and the page step read back, so clicks are matched to
 * the last drawing and hit nothing before the first one.
 */
#include "Menu.h"

#include "Console.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventText.h"
#include "Markup.h"
#include "Theme.h"

#include <algorithm>  // std::max, std::min

namespace zk {

namespace {

// Matches the a to z range that itemOfLetter accepts; rows from index 26 on are drawn without a
// letter.
const int LETTERS = 26;

}  // namespace

// Selected is worked out from the member items, already filled from the parameter, and is -1 when
// there is nothing to select.
Menu::Menu(std::vector<std::string> new_items)
    : items(std::move(new_items)),
      selected(items.empty() ? -1 : 0),
      chosen(false),
      cancelled(false),
      drawn_x(0),
      drawn_y(0),
      drawn_width(0),
      drawn_height(0),
      top(0) {}

bool Menu::handle(const Event *p_event) {
    if (!p_event || !focused || chosen || cancelled) return false;
    if (p_event->getType() == TEXT_EVENT) {
        // A letter past the last item gives -1 and is left to the game: with three items, "c"
        // chooses index 2 and "d" is not used.
        int index = itemOfLetter(static_cast<const EventText *>(p_event)->getCode());
        if (index < 0) return false;
        choose(index);
        return true;
    }
    if (p_event->getType() == MOUSE_EVENT) return takeMouse(p_event);
    if (p_event->getType() != KEYBOARD_EVENT) return false;
    auto p_key = static_cast<const EventKeyboard *>(p_event);
    // A letter's key comes beside its text, which is what chooses (whatever the keyboard layout).
    if (isTypingKey(*p_key)) {
        // Tested before the key action, so the release of an item's letter is claimed as well as
        // its press.
        std::string typed = toString(p_key->getKey());
        return typed.size() == 1 && itemOfLetter(static_cast<char32_t>(typed[0])) >= 0;
    }
    if (p_key->getKeyboardAction() != KEY_PRESSED) return false;
    return takeKey(*p_key);
}

bool Menu::takeKey(const EventKeyboard &key) {
    // Handled before the empty check, so an empty menu can still be cancelled. A repeated Escape
    // is claimed but cancels nothing.
    if (key.getKey() == Keyboard::ESCAPE) {
        if (!key.isRepeat()) cancelled = true;
        return true;
    }
    if (items.empty()) return false;
    const int last = static_cast<int>(items.size()) - 1;
    // One row less than a screenful, so a row stays in view across a page: 10 rows step by 9.
    // Before any draw the height is 0 and the step is 1.
    const int page = std::max(1, drawn_height - 1);
    switch (key.getKey()) {
        // The arrows wrap round the ends, while the page keys rely on setSelected to clamp: from
        // index 2 a step of 9 up gives -7, which becomes 0.
        case Keyboard::UPARROW: setSelected(selected > 0 ? selected - 1 : last); return true;
        case Keyboard::DOWNARROW: setSelected(selected < last ? selected + 1 : 0); return true;
        case Keyboard::HOME: setSelected(0); return true;
        case Keyboard::END: setSelected(last); return true;
        case Keyboard::PAGEUP: setSelected(selected - page); return true;
        case Keyboard::PAGEDOWN: setSelected(selected + page); return true;
        case Keyboard::RETURN:
            // A held Enter (from the screen before, say) chooses nothing.
            if (!key.isRepeat()) chosen = true;
            return true;
        default: return false;
    }
}

int Menu::itemAt(int x, int y) const {
    // Screen cells become console cells here, the units in which draw stored its area.
    int cx = x - origin_x, cy = y - origin_y;
    bool inside = cx >= drawn_x && cx < drawn_x + drawn_width && cy >= drawn_y && cy < drawn_y + drawn_height;
    if (!inside) return -1;
    // With top 4 and drawn_y 2, console row 5 is item 7. Rows below the last item give -1.
    int index = top + (cy - drawn_y);
    return index < static_cast<int>(items.size()) ? index : -1;
}

bool Menu::takeMouse(const Event *p_event) {
    auto p_mouse = static_cast<const EventMouse *>(p_event);
    int cx = p_mouse->getCellX() - origin_x, cy = p_mouse->getCellY() - origin_y;
    bool inside = cx >= drawn_x && cx < drawn_x + drawn_width && cy >= drawn_y && cy < drawn_y + drawn_height;
    if (!inside || items.empty()) return false;
    if (p_mouse->getMouseAction() == WHEEL) {
        // Up the wheel is up the list.
        setSelected(selected - p_mouse->getWheel());
        return true;
    }
    if (p_mouse->getMouseAction() == CLICKED && p_mouse->getMouseButton() == Mouse::LEFT) {
        // Takes the raw screen cell, since itemAt subtracts the origin itself. A click on a blank
        // row inside the area is claimed but chooses nothing.
        int index = itemAt(p_mouse->getCellX(), p_mouse->getCellY());
        if (index >= 0) choose(index);
        return true;
    }
    return false;
}

// Does not clamp: callers pass only indexes already checked by itemAt or itemOfLetter.
void Menu::choose(int index) {
    selected = index;
    chosen = true;
}

int Menu::itemOfLetter(char32_t letter) const {
    // Capitals are folded first, so "C" and "c" both give index 2.
    if (letter >= U'A' && letter <= U'Z') letter = letter - U'A' + U'a';
    if (letter < U'a' || letter > U'z') return -1;
    int index = static_cast<int>(letter - U'a');
    return index < static_cast<int>(items.size()) ? index : -1;
}

int Menu::getSelected() const { return selected; }

void Menu::setSelected(int index) {
    if (items.empty()) return;
    selected = std::min(std::max(index, 0), static_cast<int>(items.size()) - 1);
}

bool Menu::isChosen() const { return chosen; }

bool Menu::isCancelled() const { return cancelled; }

void Menu::reset() {
    chosen = false;
    cancelled = false;
}

const std::vector<std::string> &Menu::getItems() const { return items; }

void Menu::draw(Console &console, int x, int y, int width, int height) const {
    drawn_x = x;
    drawn_y = y;
    // Stored before the early return, so drawing into an empty area also makes later clicks miss.
    drawn_width = std::max(0, width);
    drawn_height = std::max(0, height);
    if (width <= 0 || height <= 0) return;
    const Theme &theme = Theme::current();
    const int count = static_cast<int>(items.size());
    // Scroll only as far as brings the selection into the rows.
    if (selected >= 0 && selected < top) top = selected;
    // With 10 rows and item 12 selected, top becomes 3 and the item lands on the last row. The
    // clamp after it keeps top from leaving blank rows when the items could fill them.
    if (selected >= top + height) top = selected - height + 1;
    top = std::max(0, std::min(top, std::max(0, count - height)));
    const bool more_above = top > 0, more_below = top + height < count;
    // A column for the arrows when the items do not all fit.
    const int text_width = more_above || more_below ? width - 1 : width;
    for (int row = 0; row < height; row++) {
        int index = top + row;
        bool is_selected = index == selected;
        Rgb fg = is_selected ? (focused ? theme.selected_fg : theme.unfocused_selected_fg) : theme.fg;
        Rgb bg = is_selected ? (focused ? theme.selected_bg : theme.unfocused_selected_bg) : theme.bg;
        console.fill(x, y + row, text_width, 1, U' ', fg, bg);
        if (index >= count) continue;
        // The prefix takes three cells with or without a letter, which keeps the item texts
        // aligned.
        std::string letter = index < LETTERS ? std::string(1, static_cast<char>('a' + index)) + ") " : "   ";
        console.print(x, y + row, letter, is_selected ? fg : theme.muted_fg, bg);
        // The item cut at the area's edge: print into a console of the row's width and copy it.
        int item_width = text_width - 3;
        if (item_width <= 0) continue;
        Console row_cells(item_width, 1);
        row_cells.clear(bg);
        row_cells.print(0, 0, items[static_cast<size_t>(index)], fg, bg);
        console.blit(row_cells, x + 3, y + row);
    }
    if (more_above || more_below) {
        // The row fills stop one column short when arrows are needed, so this column is cleared
        // separately.
        console.fill(x + width - 1, y, 1, height, U' ', theme.muted_fg, theme.bg);
        if (more_above) console.put(x + width - 1, y, U'\u25B2', theme.muted_fg, theme.bg);
        if (more_below) console.put(x + width - 1, y + height - 1, U'\u25BC', theme.muted_fg, theme.bg);
    }
}

}  // namespace zk
