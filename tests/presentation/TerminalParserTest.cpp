/*
 * Feeds raw byte strings to a zk::TerminalParser and compares the keys, typed text and mouse
 * reports it returns with expected values. No terminal is opened: feed() takes the bytes directly,
 * and describe() turns the returned items into one short string to compare. Single sequences are
 * rows of a table run by one parameterized test, each on a new parser. The tests after it mostly
 * call feed() several times on one parser, because what they check is the state kept between
 * reads: hasPending() tells that bytes are waiting, and flush() gives up waiting for more.
 */
#include "TerminalParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = zk::TerminalInputItem;

// Items as short text, so a failing case prints what was read: "k:36" for key 36 ("k:36/2" with
// modifiers 2), "t:233" for the text U+00E9 (left out unless with_text), "p0@4,2" for a press of
// button 0 at cell (4, 2), "r" for a release, "m" for a move, "w1" and "w-1" for the wheel.
std::string describe(const std::vector<Item> &items, bool with_text = false) {
    std::string text;
    for (const Item &item : items) {
        // Skipped before the separator is added, so a text item that is left out leaves no stray
        // space in the result.
        if (item.kind == Item::TEXT && !with_text) continue;
        if (!text.empty()) text += ' ';
        switch (item.kind) {
            case Item::KEY:
                text += "k:" + std::to_string(item.key);
                if (item.modifiers) text += "/" + std::to_string(item.modifiers);
                // Continues the loop, not the switch: keys and text have no cell, so they must not
                // reach the "@x,y" added below for mouse items.
                continue;
            case Item::TEXT: text += "t:" + std::to_string(static_cast<unsigned long>(item.code)); continue;
            case Item::MOUSE_PRESS: text += "p" + std::to_string(item.button); break;
            case Item::MOUSE_RELEASE: text += "r" + std::to_string(item.button); break;
            case Item::MOUSE_MOVE: text += "m"; break;
            case Item::MOUSE_WHEEL: text += "w" + std::to_string(item.wheel); break;
        }
        // Mouse modifiers stand between the button and the cell, so a click with Ctrl at cell (4,
        // 4) reads "p0/2@4,4".
        if (item.modifiers) text += "/" + std::to_string(item.modifiers);
        text += "@" + std::to_string(item.x) + "," + std::to_string(item.y);
    }
    return text;
}

// Gives the key without modifiers; an expectation that needs them appends the mask itself, as in
// key(zk::Keyboard::D) + "/1".
std::string key(int k) { return "k:" + std::to_string(k); }

// Written as plain numbers, HOME being 161, and not taken from the enum, so that
// NamedKeysKeepTheirOldNumbers fails if the enum is renumbered.
const int HOME = 64 + 97, END = 63 + 97, PAGE_UP = 61 + 97, PAGE_DOWN = 62 + 97, INSERT = 65 + 97,
          DELETE = 66 + 97;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The bytes come from a string literal and would end at a
// zero byte.
struct Case {
    const char *name;
    std::string bytes;
    std::string expected;
};

class TerminalParserCase : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalParserCase, ReadsBytesAsKeysAndMouseReports) {
    zk::TerminalParser parser;
    // Text items are left out here, so a row with printable characters lists only their keys, and
    // a character without a key adds nothing.
    EXPECT_EQ(GetParam().expected, describe(parser.feed(GetParam().bytes)));
    // Each row is complete input: even a sequence that is dropped must not leave bytes waiting, or
    // the next key typed would be taken as part of it.
    EXPECT_FALSE(parser.hasPending());
}

// Cells count from 1 in the bytes and from 0 in the items, so "ESC [ < 0;20;12 M" is a press at
// (19, 11). Terminal buttons 1 (middle) and 2 (right) become 2 and 1. In the older form 'Q' is 81,
// less 32 is column 49, so x is 48; its release does not tell the button, hence r-1. Rows with
// dropped input end in a plain key, which shows that reading goes on correctly after it. Some
// literals are split because a hex escape would swallow a following 'a' or 'd'.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TerminalParserCase,
    ::testing::Values(
        Case{"Letters", "dD", key(zk::Keyboard::D) + " " + key(zk::Keyboard::D) + "/1"},
        Case{"Digits", "190",
             key(zk::Keyboard::NUM1) + " " + key(zk::Keyboard::NUM9) + " " + key(zk::Keyboard::NUM0)},
        Case{"SpaceEnterTabBackspace", " \r\n\t\x7f\x08",
             key(zk::Keyboard::SPACE) + " " + key(zk::Keyboard::RETURN) + " " + key(zk::Keyboard::RETURN) +
                 " " + key(zk::Keyboard::TAB) + " " + key(zk::Keyboard::BACKSPACE) + " " +
                 key(zk::Keyboard::BACKSPACE)},
        Case{"Punctuation", "-+.,/=;",
             key(zk::Keyboard::MINUS) + " " + key(zk::Keyboard::PLUS) + " " + key(zk::Keyboard::PERIOD) +
                 " " + key(zk::Keyboard::COMMA) + " " + key(zk::Keyboard::SLASH) + " " +
                 key(zk::Keyboard::EQUAL) + " " + key(zk::Keyboard::SEMICOLON)},
        Case{"ArrowsXterm", "\x1b[A\x1b[B\x1b[C\x1b[D",
             key(zk::Keyboard::UPARROW) + " " + key(zk::Keyboard::DOWNARROW) + " " +
                 key(zk::Keyboard::RIGHTARROW) + " " + key(zk::Keyboard::LEFTARROW)},
        Case{"ArrowsApplicationMode", "\x1bOA\x1bOD",
             key(zk::Keyboard::UPARROW) + " " + key(zk::Keyboard::LEFTARROW)},
        Case{"ArrowWithModifier", "\x1b[1;5C", key(zk::Keyboard::RIGHTARROW) + "/2"},
        Case{"HomeEndXterm", "\x1b[H\x1b[F\x1bOH\x1bOF",
             key(HOME) + " " + key(END) + " " + key(HOME) + " " + key(END)},
        Case{"EditingKeysVt", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
             key(HOME) + " " + key(INSERT) + " " + key(DELETE) + " " + key(END) + " " + key(PAGE_UP) + " " +
                 key(PAGE_DOWN) + " " + key(HOME) + " " + key(END)},
        Case{"F1ToF4VtAndXterm", "\x1bOP\x1bOS\x1b[1;2Q\x1b[11~\x1b[14~",
             key(zk::Keyboard::F1) + " " + key(zk::Keyboard::F4) + " " + key(zk::Keyboard::F2) + "/1 " +
                 key(zk::Keyboard::F1) + " " + key(zk::Keyboard::F4)},
        Case{"F5ToF12", "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~\x1b[21;2~",
             key(zk::Keyboard::F5) + " " + key(zk::Keyboard::F6) + " " + key(zk::Keyboard::F10) + " " +
                 key(zk::Keyboard::F11) + " " + key(zk::Keyboard::F12) + " " + key(zk::Keyboard::F10) + "/1"},
        Case{"LinuxConsoleF1ToF5", "\x1b[[A\x1b[[E", key(zk::Keyboard::F1) + " " + key(zk::Keyboard::F5)},
        Case{"AltWithAKey",
             "\x1b"
             "d",
             key(zk::Keyboard::D) + "/4"},
        Case{"DoubleEscapeThenArrow", "\x1b\x1b[A",
             key(zk::Keyboard::ESCAPE) + " " + key(zk::Keyboard::UPARROW)},
        Case{"SgrLeftPressAndRelease", "\x1b[<0;20;12M\x1b[<0;20;12m", "p0@19,11 r0@19,11"},
        Case{"SgrRightAndMiddle", "\x1b[<2;1;1M\x1b[<1;3;4M", "p1@0,0 p2@2,3"},
        Case{"SgrMotionWithAndWithoutButton", "\x1b[<35;7;8M\x1b[<32;9;10M", "m@6,7 m@8,9"},
        Case{"SgrModifiers", "\x1b[<16;5;5M\x1b[<4;5;5m\x1b[<8;5;5M", "p0/2@4,4 r0/1@4,4 p0/4@4,4"},
        Case{"SgrWheelUpAndDownSidewaysAndMalformedDropped",
             "\x1b[<64;5;5M\x1b[<65;6;5M\x1b[<66;5;5M\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;;5Mx",
             "w1@4,4 w-1@5,4 " + key(zk::Keyboard::X)},
        Case{"UnknownSequencesDropped",
             "\x1b[99~\x1b[?1;2c\xc3\xa9"
             "a",
             key(zk::Keyboard::A)},
        Case{"HugeCoordinatesDoNotOverflow", "\x1b[<0;99999999999999999999;3M", "p0@99999,2"},
        // The older form: "ESC [ M", then button, column and row, each plus 32. Column 49 is 'Q' and
        // column 37 'E', which must never become keys.
        Case{"LegacyLeftPressAndRelease", "\x1b[M Q,\x1b[M#Q,", "p0@48,11 r-1@48,11"},
        Case{"LegacyMotionWithAndWithoutButton", "\x1b[MCE%\x1b[M@Q!", "m@36,4 m@48,0"},
        Case{"LegacyRightAndMiddle", "\x1b[M\"!!\x1b[M!#$", "p1@0,0 p2@2,3"},
        Case{"LegacyWheelAndFarCellsDropped", "\x1b[M`!!\x1b[M \xff\xff\x1b[M \x10!x",
             "w1@0,0 p0@222,222 " + key(zk::Keyboard::X)},
        Case{"EditingKeysByName", "\x1b[H\x1bOF\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
             key(zk::Keyboard::HOME) + " " + key(zk::Keyboard::END) + " " + key(zk::Keyboard::PAGEUP) + " " +
                 key(zk::Keyboard::PAGEDOWN) + " " + key(zk::Keyboard::INSERT) + " " +
                 key(zk::Keyboard::DELETE)},
        // xterm's modifier parameter is 1 + Shift 1, Alt 2, Ctrl 4; the engine's mask is Shift 1,
        // Ctrl 2, Alt 4.
        Case{"ModifiedKeys", "\x1b[1;2H\x1b[3;5~\x1b[15;3~\x1b[Z\x01\x1a\x1c",
             key(zk::Keyboard::HOME) + "/1 " + key(zk::Keyboard::DELETE) + "/2 " + key(zk::Keyboard::F5) +
                 "/4 " + key(zk::Keyboard::TAB) + "/1 " + key(zk::Keyboard::A) + "/2 " +
                 key(zk::Keyboard::Z) + "/2 " + key(zk::Keyboard::BACKSLASH) + "/2"},
        Case{"ApplicationKeypad", "\x1bOp\x1bOy\x1bOo\x1bOM",
             key(zk::Keyboard::NUMPAD0) + " " + key(zk::Keyboard::NUMPAD9) + " " + key(zk::Keyboard::DIVIDE) +
                 " " + key(zk::Keyboard::RETURN)}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The pieces "ESC", "[2" and "1~" join to the sequence for F10. The same parser then takes a cut
// mouse report, so the first sequence must have left nothing behind.
TEST(TerminalParser, SequenceCutBetweenReadsWaitsForItsEnd) {
    zk::TerminalParser parser;
    EXPECT_EQ("", describe(parser.feed("\x1b")));
    EXPECT_TRUE(parser.hasPending());
    EXPECT_EQ("", describe(parser.feed("[2")));
    EXPECT_EQ(key(zk::Keyboard::F10), describe(parser.feed("1~")));
    EXPECT_EQ("", describe(parser.feed("\x1b[<0;20")));
    EXPECT_EQ("p0@19,11", describe(parser.feed(";12M")));
    EXPECT_FALSE(parser.hasPending());
}

TEST(TerminalParser, LegacyMouseCutBetweenReadsWaitsForItsBytes) {
    zk::TerminalParser parser;
    EXPECT_EQ("", describe(parser.feed("\x1b[M")));
    // The 'M' does not end this form: three more bytes must follow, and only the button and the
    // column are here so far.
    EXPECT_EQ("", describe(parser.feed(" Q")));
    EXPECT_TRUE(parser.hasPending());
    // The comma is the row: 44 less 32 is 12, so y is 11. The 'q' after it is a key of its own;
    // substr keeps just the eight characters of the mouse report.
    EXPECT_EQ("p0@48,11", describe(parser.feed(",q")).substr(0, 8));
    EXPECT_FALSE(parser.hasPending());
}

// A large paste in one feed is taken whole, with every key in order.
TEST(TerminalParser, LargePasteGivesEveryKey) {
    zk::TerminalParser parser;
    std::string paste;
    size_t keys = 0;
    for (int i = 0; i < 100000; i++) {
        // Every seventh step, starting with the first, adds an Up arrow (one key) and the others
        // add two letters. The last step, 99999, leaves 4 when divided by 7, so the paste ends in
        // 'b'. There are no paste markers, so the letters are read as keys.
        paste += i % 7 ? "ab" : "\x1b[A";
        keys += i % 7 ? 2 : 1;
    }
    std::vector<Item> items;
    for (const Item &item : parser.feed(paste)) {
        // Each letter also gives a text item, which would spoil the count and the positions
        // checked below.
        if (item.kind == Item::KEY) items.push_back(item);
    }
    EXPECT_FALSE(parser.hasPending());
    ASSERT_EQ(keys, items.size());
    EXPECT_EQ(zk::Keyboard::UPARROW, items[0].key);
    EXPECT_EQ(zk::Keyboard::A, items[1].key);
    EXPECT_EQ(zk::Keyboard::B, items.back().key);
}

TEST(TerminalParser, FlushMakesALoneEscapeTheEscapeKey) {
    zk::TerminalParser parser;
    // With nothing waiting, a flush must not invent an Escape.
    EXPECT_EQ("", describe(parser.flush()));
    // An Escape byte alone may be the start of a sequence, so it stays pending until flush() says
    // that nothing follows.
    parser.feed("\x1b");
    EXPECT_EQ(key(zk::Keyboard::ESCAPE), describe(parser.flush()));
    EXPECT_FALSE(parser.hasPending());
    // Escape typed just before '[': the Escape, the bracket, and nothing left waiting.
    parser.feed("\x1b[");
    EXPECT_EQ(key(zk::Keyboard::ESCAPE) + " " + key(zk::Keyboard::LEFTBRACKET), describe(parser.flush()));
    EXPECT_FALSE(parser.hasPending());
}

// A sequence too long to be a terminal's is dropped the same way however the input is cut into reads.
TEST(TerminalParser, OverlongSequenceReadsTheSameWholeOrInPieces) {
    std::string bytes = "\x1b[" + std::string(40, '1') + "Ab";
    zk::TerminalParser whole;
    std::string at_once = describe(whole.feed(bytes));
    for (size_t cut = 1; cut < bytes.size(); cut++) {
        zk::TerminalParser pieces;
        // Kept in two statements so that the first piece is surely fed before the second; within
        // one expression the order of the calls would not be fixed.
        std::string both = describe(pieces.feed(bytes.substr(0, cut)));
        std::string rest = describe(pieces.feed(bytes.substr(cut)));
        // The space is added only when both halves gave items. That happens at the last cut alone,
        // between 'A' and 'b'; earlier cuts leave the first half empty.
        EXPECT_EQ(at_once, both + (both.empty() || rest.empty() ? "" : " ") + rest) << cut;
    }
    // The 'A' is read as a typed capital, not as the end of an Up arrow sequence, and none of the
    // forty digits comes out as a key.
    EXPECT_EQ(key(zk::Keyboard::A) + "/1 " + key(zk::Keyboard::B), at_once);
}

TEST(TerminalParser, EndlessSequenceIsDroppedNotKeptForever) {
    zk::TerminalParser parser;
    EXPECT_EQ("", describe(parser.feed("\x1b[" + std::string(100, '1'))));
    // No final byte has come, yet nothing may be pending: the parser gives up at a length limit,
    // so its buffer cannot grow with the input.
    EXPECT_FALSE(parser.hasPending());
    EXPECT_EQ(key(zk::Keyboard::A), describe(parser.feed("a")));
}

}  // namespace

namespace {

// The keys that had numbers before they had names keep them, so that old handlers and recordings
// still work.
TEST(TerminalParser, NamedKeysKeepTheirOldNumbers) {
    EXPECT_EQ(HOME, zk::Keyboard::HOME);
    EXPECT_EQ(END, zk::Keyboard::END);
    EXPECT_EQ(PAGE_UP, zk::Keyboard::PAGEUP);
    EXPECT_EQ(PAGE_DOWN, zk::Keyboard::PAGEDOWN);
    EXPECT_EQ(INSERT, zk::Keyboard::INSERT);
    EXPECT_EQ(DELETE, zk::Keyboard::DELETE);
    EXPECT_EQ(75 + 97, zk::Keyboard::NUMPAD0);
}

TEST(TerminalParser, TypedCharactersAreTextAsWellAsKeys) {
    struct TextCase {
        std::string bytes;
        std::string expected;
    };
    const TextCase cases[] = {
        // A shifted letter: its key with Shift, and the capital as text.
        {"D", key(zk::Keyboard::D) + "/1 t:68"},
        // Characters without a key of their own are text only.
        {"<?", "t:60 t:63"},
        {"\xc3\xa9", "t:233"},
        {"\xf0\x9f\x98\x80", "t:128512"},
        // The keypad in application mode types its digits and signs, as in a window.
        {"\x1bOw\x1bOk\x1bOM", key(zk::Keyboard::NUMPAD7) + " t:55 " + key(zk::Keyboard::PLUS) + " t:43 " +
                                   key(zk::Keyboard::RETURN)},
        // Control characters are keys only; a stray continuation byte is dropped.
        {"\r\x7f\x80x", key(zk::Keyboard::RETURN) + " " + key(zk::Keyboard::BACKSPACE) + " " +
                            key(zk::Keyboard::X) + " t:120"},
    };
    for (const TextCase &c : cases) {
        zk::TerminalParser parser;
        // Text is included here, and a key comes before the text it typed.
        EXPECT_EQ(c.expected, describe(parser.feed(c.bytes), true)) << c.bytes;
        EXPECT_FALSE(parser.hasPending());
    }
}

// The three bytes carry 6, 60 and 34, and 6 * 4096 + 60 * 64 + 34 is 28450. Until the last one
// arrives, no partial character may be delivered.
TEST(TerminalParser, CharacterCutBetweenReadsWaitsForItsBytes) {
    zk::TerminalParser parser;
    EXPECT_EQ("", describe(parser.feed("\xe6"), true));
    EXPECT_TRUE(parser.hasPending());
    EXPECT_EQ("", describe(parser.feed("\xbc"), true));
    EXPECT_EQ("t:28450", describe(parser.feed("\xa2"), true));
    EXPECT_FALSE(parser.hasPending());
}

TEST(TerminalParser, BracketedPasteIsTextNotKeys) {
    zk::TerminalParser parser;
    // Cut anywhere, the end marker included; escapes and line breaks inside are text.
    EXPECT_EQ("t:113", describe(parser.feed("\x1b[200~q"), true));
    // The carriage return comes out as a line feed, 10. The trailing "ESC [20" is held back, since
    // it may be the start of the end marker "ESC [201~".
    EXPECT_EQ("t:10 t:233", describe(parser.feed("\r\xc3\xa9\x1b[20"), true));
    // "1~" completes the end marker, which itself gives no item; the 'q' after it is a key with
    // its text again.
    EXPECT_EQ(" " + key(zk::Keyboard::Q) + " t:113", " " + describe(parser.feed("1~q"), true));
    EXPECT_FALSE(parser.hasPending());
    // A paste whose end never comes is still text when flushed.
    EXPECT_EQ("t:97 t:98", describe(parser.feed("\x1b[200~ab\x1b[2"), true));
    // Of the held "ESC [2" the bracket (91) and the digit (50) come out as text, and the Escape
    // gives no item.
    EXPECT_EQ("t:91 t:50", describe(parser.flush(), true));
}

}  // namespace
