/*
 * Adds messages to logs and compares the rows they draw, along with the counts and scroll position
 * they report. Drawing also matters to later input: the log takes its page size and the area that
 * answers the wheel from the last draw, so a test draws before it scrolls. Scroll counts lines
 * back from the newest, with 0 meaning the bottom.
 */
#include "MessageLog.h"

#include "Console.h"
#include "Theme.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zktest::tap;
namespace Keyboard = zk::Keyboard;

namespace {

const zk::Rgb RED = {255, 0, 0};
const zk::Rgb GREEN = {0, 255, 0};

std::vector<std::string> rows(const zk::Console &console) {
    std::vector<std::string> out;
    for (int y = 0; y < console.getHeight(); y++) out.push_back(console.rowText(y));
    return out;
}

// Uses a new console each time, so no text of an earlier draw remains. The log still remembers
// this size for its next page or wheel event.
std::vector<std::string> drawn(const zk::MessageLog &log, int width, int height) {
    zk::Console console(width, height);
    log.draw(console, 0, 0, width, height);
    return rows(console);
}

}  // namespace

TEST(MessageLog, NewestAtTheBottomWrappedAndColoured) {
    zk::MessageLog log(10);
    log.add("You enter the dungeon.", GREEN);
    log.add("A goblin {red}hits{/} you.", RED);
    // "the dungeon." needs 12 cells, so it breaks into two lines. The marks in braces take no
    // cells. That makes five lines for six rows, and the spare row stays blank at the top.
    EXPECT_EQ((std::vector<std::string>{"          ", "You enter ", "the       ", "dungeon.  ", "A goblin  ",
                                        "hits you. "}),
              drawn(log, 10, 6));
    zk::Console console(10, 6);
    log.draw(console, 0, 0, 10, 6);
    EXPECT_EQ(GREEN, console.at(0, 1).fg);
    EXPECT_EQ(zk::Rgb({255, 0, 0}), console.at(0, 5).fg);
    // Fewer rows: the newest lines, cut from the top.
    EXPECT_EQ((std::vector<std::string>{"A goblin  ", "hits you. "}), drawn(log, 10, 2));
}

TEST(MessageLog, ARepeatFoldsIntoOneLineWithACount) {
    zk::MessageLog log(10);
    log.add("Hit.", RED);
    log.add("Hit.", RED);
    log.add("Hit.", RED);
    log.add("Hit.", GREEN);  // another colour is another message
    log.add("Miss.", RED);
    log.add("Hit.", RED);  // not right after itself
    // Six calls leave four entries: the three folded ones, the green one, "Miss." and the last
    // "Hit.".
    EXPECT_EQ(4, log.size());
    EXPECT_EQ(3, log.getRepeats(0));
    EXPECT_EQ((std::vector<std::string>{"Hit. (x3)  ", "Hit.       ", "Miss.      ", "Hit.       "}),
              drawn(log, 11, 4));
    // An index outside the log gives an empty text or a count of zero.
    EXPECT_EQ("", log.getMessage(9));
    EXPECT_EQ(0, log.getRepeats(-1));
}

TEST(MessageLog, KeepsItsCapacityAndScrollsBack) {
    zk::MessageLog log(5);
    for (int i = 1; i <= 8; i++) log.add("m" + std::to_string(i), GREEN);
    EXPECT_EQ(5, log.size());
    // Five of the eight messages are kept, m4 to m8, and index 0 is the oldest of them.
    EXPECT_EQ("m4", log.getMessage(0));
    EXPECT_EQ((std::vector<std::string>{"m7  ", "m8  "}), drawn(log, 4, 2));
    // PageUp goes back a page (the rows less one), no further than the oldest line.
    EXPECT_TRUE(tap(log, Keyboard::PAGEUP));
    EXPECT_EQ(1, log.getScroll());
    EXPECT_EQ((std::vector<std::string>{"m6  ", "m7 \u25BC"}), drawn(log, 4, 2));
    for (int i = 0; i < 10; i++) tap(log, Keyboard::PAGEUP);
    // Five lines in two rows leave three to scroll over, so the extra presses stop at 3 with m4 on
    // top.
    EXPECT_EQ(3, log.getScroll());
    EXPECT_EQ("m4  ", drawn(log, 4, 2)[0]);
    EXPECT_TRUE(tap(log, Keyboard::PAGEDOWN));
    EXPECT_EQ(2, log.getScroll());
    // The wheel over the log: down towards the newest; a wheel elsewhere is not the log's.
    zk::EventMouse away = zktest::mouseEvent(zk::WHEEL, 30, 30, -1);
    EXPECT_FALSE(log.handle(&away));
    zk::EventMouse down = zktest::mouseEvent(zk::WHEEL, 1, 1, -1);
    EXPECT_TRUE(log.handle(&down));
    // One wheel step covers the two lines left, from 2 to the bottom.
    EXPECT_EQ(0, log.getScroll());
    // A new message brings the bottom back.
    tap(log, Keyboard::PAGEUP);
    // The Page Up before this moves the log off the bottom, so the check shows a real return to 0.
    log.add("new", RED);
    EXPECT_EQ(0, log.getScroll());
    EXPECT_FALSE(tap(log, Keyboard::UPARROW));
    zk::MessageLog at_least_one(0);
    at_least_one.add("a", RED);
    at_least_one.add("b", RED);
    // A capacity of 0 counts as 1: the second message pushes out the first.
    EXPECT_EQ(1, at_least_one.size());
}
