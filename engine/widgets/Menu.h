#pragma once

#include "Widget.h"

#include <string>
#include <vector>

namespace zk {

class Console;

// A list of items to choose one from: Up and Down (Home, End, PageUp, PageDown, the wheel) move the
// selection, Enter or a click on an item chooses, the letter shown before an item (a to z for the
// first 26) selects and chooses it at once, Escape cancels. Items past the rows drawn scroll.
class Menu : public Widget {
  public:
    // The items as UTF-8 (colour markup read). The first is selected; an empty menu has none.
    explicit Menu(std::vector<std::string> items);

    // Takes keys, letters and the mouse while the menu has the focus and is neither chosen nor
    // cancelled. Returns whether the event was the menu's (see Widget::handle).
    bool handle(const Event *p_event) override;
    // The selected item's index, or -1 when the menu is empty.
    int getSelected() const;
    // Selects item index (clamped to the items). Does nothing in an empty menu.
    void setSelected(int index);
    bool isChosen() const;
    // Whether Escape closed the menu without a choice.
    bool isCancelled() const;
    // Makes the menu neither chosen nor cancelled, keeping the selection.
    void reset();
    const std::vector<std::string> &getItems() const;
    // The index of the item the last draw put at the screen cell (x, y) (a mouse event's cell), or -1
    // when no item is there: for a tooltip over the item under the pointer.
    int itemAt(int x, int y) const;
    // Draws the items from (x, y) in a width x height area of console, one a row with their letters,
    // the selected one in the theme's selected colours, and arrows at the right edge while items lie
    // above or below the rows. Remembers where it drew, for clicks.
    void draw(Console &console, int x, int y, int width, int height) const;

  private:
    bool takeKey(const EventKeyboard &key);
    bool takeMouse(const Event *p_event);
    void choose(int index);
    // The index of the item a letter chooses, or -1.
    int itemOfLetter(char32_t letter) const;

    std::vector<std::string> items;
    int selected;
    bool chosen;
    bool cancelled;
    // Where the last draw put the items, and the first item it showed: a click is read against it,
    // and the list scrolls only as far as keeps the selection in view.
    mutable int drawn_x, drawn_y, drawn_width, drawn_height;
    mutable int top;
};

}  // namespace zk
