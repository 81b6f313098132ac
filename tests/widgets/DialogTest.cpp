// The yes/no dialog, the tooltip, the focus moved between widgets, and the theme they share.

#include "FocusGroup.h"
#include "Menu.h"
#include "TextField.h"
#include "Theme.h"
#include "Tooltip.h"
#include "YesNoDialog.h"

#include "Console.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zktest::tap;
using zktest::type;
namespace Keyboard = zk::Keyboard;

namespace {

// Copies the screen as one string per row, top to bottom, so that a single comparison covers each
// cell's text, blanks included.
std::vector<std::string> rows(const zk::Console &console) {
    std::vector<std::string> out;
    for (int y = 0; y < console.getHeight(); y++) out.push_back(console.rowText(y));
    return out;
}

}  // namespace

// The answer and the highlighted button are separate states: a new dialog is unanswered with Yes
// highlighted, which is why the "q" case expects answered false but yes true. Right moves to No,
// and two Tabs go round the two buttons back to Yes.
TEST(YesNoDialog, AnswersByLetterKeysOrClick) {
    struct Case {
        const char *name;
        std::string typed;
        std::vector<Keyboard::Key> keys;
        bool answered, yes;
    };
    const std::vector<Case> cases = {
        {"y", "y", {}, true, true},
        {"N", "N", {}, true, false},
        {"enter on yes", "", {Keyboard::RETURN}, true, true},
        {"right, enter", "", {Keyboard::RIGHTARROW, Keyboard::RETURN}, true, false},
        {"tab twice, enter", "", {Keyboard::TAB, Keyboard::TAB, Keyboard::RETURN}, true, true},
        {"escape is no", "", {Keyboard::ESCAPE}, true, false},
        {"another letter is not an answer", "q", {}, false, true},
    };
    for (const Case &c : cases) {
        // A new dialog for each case, since an answer given in one would carry over into the next.
        zk::YesNoDialog dialog("Quit?");
        type(dialog, c.typed);
        for (Keyboard::Key key : c.keys) tap(dialog, key);
        EXPECT_EQ(c.answered, dialog.isAnswered()) << c.name;
        EXPECT_EQ(c.yes, dialog.isYes()) << c.name;
    }
    zk::YesNoDialog dialog("Really quit the game now?");
    zk::Console console(20, 7);
    // Six rows: two of frame, two of wrapped text, a blank one and the buttons. The console has a
    // seventh, which must stay blank.
    EXPECT_EQ(6, dialog.getHeight(20));
    dialog.draw(console, 0, 0, 20);
    EXPECT_EQ(
        (std::vector<std::string>{"\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                  "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510",
                                  "\u2502 Really quit the  \u2502", "\u2502    game now?     \u2502",
                                  "\u2502                  \u2502", "\u2502 [ Yes ]  [ No ]  \u2502",
                                  "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                  "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518",
                                  "                    "}),
        rows(console));
    // Cell (4, 4) is the Y of "[ Yes ]", the button highlighted at the start.
    EXPECT_EQ(zk::Theme::current().selected_bg, console.at(4, 4).bg);
    // Column 13 of the button row is the N of "[ No ]", which spans columns 11 to 16. The dialog
    // learns its place from draw, so the click has to come after it.
    zk::EventMouse on_no = zktest::mouseEvent(zk::CLICKED, 13, 4);
    EXPECT_TRUE(dialog.handle(&on_no));
    EXPECT_TRUE(dialog.isAnswered());
    EXPECT_FALSE(dialog.isYes());
}

TEST(Tooltip, StaysInsideTheConsole) {
    zk::Tooltip tip("Rusty sword");
    zk::Console console(20, 5);
    // The box is 15 cells wide, 11 of text plus a blank and a frame cell on either side. From
    // point (2, 1) it covers columns 3 to 17 and rows 2 to 4, which just fits the five rows.
    tip.draw(console, 2, 1);  // right of and below the point
    EXPECT_EQ(
        "   \u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510  ",
        console.rowText(2));
    EXPECT_EQ("   \u2502 Rusty sword \u2502  ", console.rowText(3));
    // Near the bottom-right corner it flips to the left of and above the point.
    zk::Console flipped(20, 5);
    // To the right of column 18 there is one cell left, so the box ends at column 17 instead and
    // starts at 3 again. Its three rows end above row 4, which puts the text in row 2.
    tip.draw(flipped, 18, 4);
    EXPECT_EQ("   \u2502 Rusty sword \u2502  ", flipped.rowText(2));
    // Wrapped at its maximum width; nothing for an empty text.
    zk::Tooltip narrow("a b c d", 3);
    zk::Console small(10, 6);
    // Three cells hold "a b", so "c d" goes to a second line and the box is seven cells wide.
    narrow.draw(small, 0, 0);
    EXPECT_EQ(" \u2502 a b \u2502  ", small.rowText(2));
    zk::Tooltip empty("");
    zk::Console untouched(4, 2), before = untouched;
    empty.draw(untouched, 0, 0);
    EXPECT_TRUE(untouched == before);
}

TEST(FocusGroup, TabMovesTheFocusAndOnlyTheFocusedWidgetTakesInput) {
    zk::TextField name(10);
    zk::Menu menu({"Warrior", "Mage"});
    zk::FocusGroup group;
    // The first widget added gets the focus without a call to setFocus. The group is handed
    // addresses of locals declared before it, so they outlive it.
    group.add(&name);
    group.add(&menu);
    group.add(nullptr);  // refused
    EXPECT_EQ(2, group.size());
    EXPECT_TRUE(name.hasFocus());
    EXPECT_FALSE(menu.hasFocus());
    type(group, "bo");
    EXPECT_TRUE(tap(group, Keyboard::TAB));
    EXPECT_EQ(1, group.getFocus());
    // The letter b stands for the second item, so it chooses index 1 at once, without Enter.
    type(group, "b");  // the menu's letter b now, not the field's
    EXPECT_EQ("bo", name.getText());
    EXPECT_TRUE(menu.isChosen());
    EXPECT_EQ(1, menu.getSelected());
    // Shift+Tab goes back, wrapping round.
    tap(group, Keyboard::TAB, zk::SHIFT_MODIFIER);
    EXPECT_EQ(0, group.getFocus());
    // With two widgets, going back from index 0 lands on index 1, the last one.
    tap(group, Keyboard::TAB, zk::SHIFT_MODIFIER);
    EXPECT_EQ(1, group.getFocus());
    // A click on a widget that takes it gives that widget the focus.
    menu.reset();
    // The focus starts on the field, so the click below has to move it as well as choose. The menu
    // was reset first because it already held a choice, which would have made the later check
    // meaningless.
    group.setFocus(0);
    zk::Console console(20, 5);
    // Drawing tells the menu which cells it covers, here rows 2 and 3, so the click at (1, 2)
    // falls on its first item.
    menu.draw(console, 0, 2, 10, 2);
    zk::EventMouse click = zktest::mouseEvent(zk::CLICKED, 1, 2);
    EXPECT_TRUE(group.handle(&click));
    EXPECT_EQ(1, group.getFocus());
    EXPECT_TRUE(menu.isChosen());
    EXPECT_FALSE(name.hasFocus());
    zk::FocusGroup empty;
    // With no widget to move to, Tab is left for the caller and the focus index stays -1.
    EXPECT_FALSE(tap(empty, Keyboard::TAB));
    EXPECT_EQ(-1, empty.getFocus());
}

TEST(Theme, OneThemeTheWidgetsShare) {
    zk::Theme &theme = zk::Theme::current();
    // A copy, while theme is a reference to the shared object. The changes below reach the other
    // tests of this process until the copy is put back; the EXPECT checks do not return early, so
    // the last line still runs when one fails.
    const zk::Theme saved = theme;
    theme.selected_bg = zk::Rgb{1, 2, 3};
    theme.frame_style = zk::FrameStyle::ASCII;
    zk::Menu menu({"x"});
    zk::YesNoDialog dialog("?");
    zk::Console console(14, 5);
    menu.draw(console, 0, 0, 5, 1);
    // Checked before the dialog is drawn, because its frame covers this same cell.
    EXPECT_EQ((zk::Rgb{1, 2, 3}), console.at(0, 0).bg);
    dialog.draw(console, 0, 0, 14);
    EXPECT_EQ("+------------+", console.rowText(0));
    theme = saved;
}
