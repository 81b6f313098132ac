#include "TextField.h"

#include "Console.h"
#include "Theme.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>

using zktest::tap;
using zktest::type;
namespace Keyboard = zk::Keyboard;

// Typed text goes in from the text events alone: the key presses beside it are claimed (so the game
// does not act on them) but add nothing, whatever the layout sends.
TEST(TextField, TakesTypedTextNotTheKeysBehindIt) {
    zk::TextField field(20);
    EXPECT_EQ(12, type(field, "Hero"));  // each letter's press, text and release
    EXPECT_EQ("Hero", field.getText());
    type(field, " \xC3\xA9\xE4\xB8\xAD");  // a space, é and a wide 中 with no key
    EXPECT_EQ("Hero \xC3\xA9\xE4\xB8\xAD", field.getText());
    EXPECT_EQ(7, field.getCursor());
    // Keys that command the game are not the field's; Ctrl and Alt make letters commands.
    EXPECT_FALSE(tap(field, Keyboard::ESCAPE));
    EXPECT_FALSE(tap(field, Keyboard::TAB));
    EXPECT_FALSE(tap(field, Keyboard::F5));
    EXPECT_FALSE(tap(field, Keyboard::Q, zk::CTRL_MODIFIER));
    EXPECT_TRUE(tap(field, Keyboard::Q));
    // Control and zero-width characters never enter the text.
    for (char32_t code : {U'\t', U'\n', U'\x7f', U'\u0301'}) {
        zk::EventText text(code);
        field.handle(&text);
    }
    EXPECT_EQ("Hero \xC3\xA9\xE4\xB8\xAD", field.getText());
}

TEST(TextField, EditsAtTheCursor) {
    struct Case {
        const char *name;
        std::vector<Keyboard::Key> keys;
        std::string typed_after;
        std::string text;
        int cursor;
    };
    const std::vector<Case> cases = {
        {"left, type", {Keyboard::LEFTARROW, Keyboard::LEFTARROW}, "X", "abcXde", 4},
        {"home, delete", {Keyboard::HOME, Keyboard::DELETE}, "", "bcde", 0},
        {"end, backspace", {Keyboard::HOME, Keyboard::END, Keyboard::BACKSPACE}, "", "abcd", 4},
        {"backspace at the start", {Keyboard::HOME, Keyboard::BACKSPACE}, "", "abcde", 0},
        {"delete at the end", {Keyboard::DELETE}, "", "abcde", 5},
        {"right past the end", {Keyboard::RIGHTARROW, Keyboard::RIGHTARROW}, "", "abcde", 5},
        {"left past the start", {Keyboard::HOME, Keyboard::LEFTARROW}, "Z", "Zabcde", 1},
    };
    for (const Case &c : cases) {
        zk::TextField field(10);
        type(field, "abcde");
        for (Keyboard::Key key : c.keys) EXPECT_TRUE(tap(field, key)) << c.name;
        type(field, c.typed_after);
        EXPECT_EQ(c.text, field.getText()) << c.name;
        EXPECT_EQ(c.cursor, field.getCursor()) << c.name;
    }
}

TEST(TextField, EnterFinishesAndAMaximumLengthHolds) {
    zk::TextField field(10);
    field.setMaxLength(4);
    // A paste: text events alone, more than fits.
    type(field, "\xC3\xA9t\xC3\xA9 long");
    EXPECT_EQ("\xC3\xA9t\xC3\xA9 ", field.getText());
    // A held Enter (a repeat) finishes nothing; a press does, and then the field takes nothing.
    zk::EventKeyboard repeat = zktest::keyEvent(Keyboard::RETURN);
    repeat.setRepeat(true);
    field.handle(&repeat);
    EXPECT_FALSE(field.isDone());
    EXPECT_TRUE(tap(field, Keyboard::RETURN));
    EXPECT_TRUE(field.isDone());
    EXPECT_EQ(0, type(field, "x"));
    EXPECT_FALSE(tap(field, Keyboard::BACKSPACE));
    // setText starts again: cut to the maximum, control characters out, invalid bytes replaced.
    field.setText(
        "a\tb\xff"
        "cdef");
    EXPECT_FALSE(field.isDone());
    EXPECT_EQ(
        "ab\xEF\xBF\xBD"
        "c",
        field.getText());
    field.setMaxLength(-3);
    EXPECT_EQ(0, field.getMaxLength());
    EXPECT_EQ("", field.getText());
    // Without the focus it takes nothing.
    field.setMaxLength(10);
    field.setFocus(false);
    EXPECT_EQ(0, type(field, "abc"));
    EXPECT_EQ("", field.getText());
}

TEST(TextField, DrawsItsWidthScrolledToTheCursor) {
    const zk::Theme &theme = zk::Theme::current();
    zk::TextField field(6);
    type(field, "abc");
    zk::Console console(10, 1);
    field.draw(console, 2, 0);
    EXPECT_EQ("  abc     ", console.rowText(0));
    EXPECT_EQ(theme.cursor_bg, console.at(5, 0).bg) << "the cursor after the text";
    EXPECT_EQ(theme.field_bg, console.at(7, 0).bg);
    EXPECT_EQ(theme.bg, console.at(8, 0).bg) << "nothing past the width";
    // A text longer than the field shows its end, with the cursor; moving home shows its start.
    type(field, "defghij");
    field.draw(console, 2, 0);
    EXPECT_EQ("  fghij   ", console.rowText(0));
    tap(field, Keyboard::HOME);
    field.draw(console, 2, 0);
    EXPECT_EQ("  abcdef  ", console.rowText(0));
    EXPECT_EQ(theme.cursor_bg, console.at(2, 0).bg);
    // Wide characters take two cells and are never cut in half.
    zk::TextField wide(5);
    type(wide, "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97");  // 中文字: six cells and the cursor
    zk::Console small(5, 1);
    wide.draw(small, 0, 0);
    EXPECT_EQ("\xE6\x96\x87\xE5\xAD\x97 ", small.rowText(0));
}
