/*
 * Feeds made-up key, text and mouse events to menus, then checks the selection, the outcome and
 * the cells drawn. Drawing is part of the set-up, not only of the checks: page keys, scrolling and
 * mouse hits depend on the place and number of rows last drawn. A choice ends a menu's input until
 * it is reset, so tests that need a fresh state build a new menu or reset the old one.
 */
#include "Menu.h"

#include "Console.h"
#include "Theme.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zktest::tap;
using zktest::type;
namespace Keyboard = zk::Keyboard;

namespace {

std::vector<std::string> rows(const zk::Console &console) {
    std::vector<std::string> out;
    for (int y = 0; y < console.getHeight(); y++) out.push_back(console.rowText(y));
    return out;
}

// Six items against the three rows drawn in most tests, so there is something to scroll. They take
// the letters a to f.
const std::vector<std::string> ITEMS = {"Sword", "Shield", "Potion", "Scroll", "Rope", "Lamp"};

}  // namespace

// Arrows wrap but pages do not: Up from item 0 goes to 5, while Page Up from item 1 stops at 0
// instead of going round. Escape leaves the selection where it was, so a cancelled menu still
// reports item 1.
TEST(Menu, KeysMoveTheSelectionAndEnterOrEscapeEnd) {
    struct Case {
        const char *name;
        std::vector<Keyboard::Key> keys;
        int selected;
        bool chosen, cancelled;
    };
    const std::vector<Case> cases = {
        {"down twice", {Keyboard::DOWNARROW, Keyboard::DOWNARROW}, 2, false, false},
        {"up wraps to the end", {Keyboard::UPARROW}, 5, false, false},
        {"down wraps to the start", {Keyboard::END, Keyboard::DOWNARROW}, 0, false, false},
        {"home", {Keyboard::END, Keyboard::HOME}, 0, false, false},
        {"page down by the rows drawn less one", {Keyboard::PAGEDOWN}, 2, false, false},
        {"page up stops at the start", {Keyboard::DOWNARROW, Keyboard::PAGEUP}, 0, false, false},
        {"enter chooses", {Keyboard::DOWNARROW, Keyboard::RETURN}, 1, true, false},
        {"escape cancels", {Keyboard::DOWNARROW, Keyboard::ESCAPE}, 1, false, true},
        {"nothing after the choice", {Keyboard::RETURN, Keyboard::DOWNARROW}, 0, true, false},
    };
    for (const Case &c : cases) {
        zk::Menu menu(ITEMS);
        zk::Console console(20, 3);
        // Has to come before the keys: three rows make a page of two, which is why Page Down from
        // item 0 gives 2.
        menu.draw(console, 0, 0, 20, 3);
        for (Keyboard::Key key : c.keys) tap(menu, key);
        EXPECT_EQ(c.selected, menu.getSelected()) << c.name;
        EXPECT_EQ(c.chosen, menu.isChosen()) << c.name;
        EXPECT_EQ(c.cancelled, menu.isCancelled()) << c.name;
    }
    zk::Menu empty({});
    // No item means no selection, so Enter has nothing to choose and is not taken.
    EXPECT_EQ(-1, empty.getSelected());
    EXPECT_FALSE(tap(empty, Keyboard::RETURN));
    EXPECT_FALSE(empty.isChosen());
}

// A letter chooses from the text it types, whatever the layout; its key is claimed beside it. A
// letter with no item is the game's.
TEST(Menu, ALetterChoosesItsItem) {
    zk::Menu menu(ITEMS);
    EXPECT_EQ(2, type(menu, "d"));  // the press and the text; the release comes after the choice
    EXPECT_TRUE(menu.isChosen());
    EXPECT_EQ(3, menu.getSelected());
    zk::Menu upper(ITEMS);
    // An upper-case letter picks the same item as its lower-case form: C is index 2.
    type(upper, "C");
    EXPECT_EQ(2, upper.getSelected());
    zk::Menu none(ITEMS);
    EXPECT_EQ(0, type(none, "z"));
    EXPECT_FALSE(none.isChosen());
    EXPECT_FALSE(tap(none, Keyboard::Q, zk::CTRL_MODIFIER));
}

TEST(Menu, DrawsLettersSelectionAndScrollMarks) {
    const zk::Theme &theme = zk::Theme::current();
    zk::Menu menu(ITEMS);
    zk::Console console(12, 3);
    menu.draw(console, 0, 0, 12, 3);
    // The scroll mark takes the last column of the last row. The first row has none, as nothing
    // lies above it.
    EXPECT_EQ((std::vector<std::string>{"a) Sword    ", "b) Shield   ", "c) Potion  \u25BC"}), rows(console));
    EXPECT_EQ(theme.selected_bg, console.at(0, 0).bg);
    EXPECT_EQ(theme.bg, console.at(0, 1).bg);
    // Down past the rows scrolls just far enough; both marks while items lie either way.
    for (int i = 0; i < 3; i++) tap(menu, Keyboard::DOWNARROW);
    menu.draw(console, 0, 0, 12, 3);
    // Selection 3 must fit in three rows, so item 1 becomes the top one and the selected item sits
    // in the bottom row.
    EXPECT_EQ((std::vector<std::string>{"b) Shield  \u25B2", "c) Potion   ", "d) Scroll  \u25BC"}),
              rows(console));
    EXPECT_EQ(theme.selected_bg, console.at(0, 2).bg);
    // Up within the rows does not scroll.
    tap(menu, Keyboard::UPARROW);
    // Selection 2 is still among items 1 to 3, so the top stays at item 1.
    menu.draw(console, 0, 0, 12, 3);
    EXPECT_EQ("b) Shield  \u25B2", console.rowText(0));
    // Without the focus the selection is drawn in the quieter colours; a long item is cut.
    menu.setFocus(false);
    zk::Menu long_item({"A very long item name"});
    long_item.setFocus(false);
    zk::Console narrow(10, 1);
    long_item.draw(narrow, 0, 0, 10, 1);
    EXPECT_EQ("a) A very ", narrow.rowText(0));
    // Column 5 is inside the text, away from the letter, so this shows that the selection colour
    // runs along the row.
    EXPECT_EQ(theme.unfocused_selected_bg, narrow.at(5, 0).bg);
}

TEST(Menu, TheMouseClicksAndWheelsOverTheItemsDrawn) {
    zk::Menu menu(ITEMS);
    zk::Console console(20, 10);
    // Drawn at (2, 1) of a console shown at screen cell (10, 5).
    menu.setOrigin(10, 5);
    // Origin (10, 5) plus position (2, 1) puts the items at screen columns 12 to 23 and rows 6 to
    // 8. Mouse events carry screen cells, so the ones below are chosen from these ranges.
    menu.draw(console, 2, 1, 12, 3);
    zk::EventMouse wheel_down = zktest::mouseEvent(zk::WHEEL, 13, 7, -1);
    EXPECT_TRUE(menu.handle(&wheel_down));
    // A wheel value of -1 moves the selection one item down; it does not jump to the row under the
    // pointer.
    EXPECT_EQ(1, menu.getSelected());
    zk::EventMouse outside = zktest::mouseEvent(zk::CLICKED, 1, 1);
    EXPECT_FALSE(menu.handle(&outside));
    EXPECT_FALSE(menu.isChosen());
    menu.draw(console, 2, 1, 12, 3);
    EXPECT_EQ(2, menu.itemAt(13, 8));
    // Row 9 is just below the drawn rows, so it gives -1 although the list has a fourth item.
    EXPECT_EQ(-1, menu.itemAt(13, 9));
    zk::EventMouse click = zktest::mouseEvent(zk::CLICKED, 13, 8);  // the third row
    EXPECT_TRUE(menu.handle(&click));
    EXPECT_TRUE(menu.isChosen());
    EXPECT_EQ(2, menu.getSelected());
    menu.reset();
    EXPECT_FALSE(menu.isChosen());
}
