#pragma once

#include "Color.h"
#include "Widget.h"

#include <deque>
#include <string>

namespace zk {

class Console;

// The messages of a game, newest at the bottom, each word-wrapped to the width drawn and in its own
// colour (colour markup read inside it); a message added again right after itself is folded into
// one line with a count ("The goblin hits you. (x3)"). PageUp, PageDown and the wheel scroll back
// through what no longer fits; a new message scrolls back down to it.
class MessageLog : public Widget {
  public:
    // A log that keeps the newest capacity messages (at least 1: smaller counts as 1, with a log line).
    explicit MessageLog(int capacity);

    // Adds a message in fg (UTF-8, colour markup read), dropping the oldest past the capacity.
    void add(const std::string &utf8, Rgb fg);
    // Takes PageUp, PageDown and (over the area last drawn) the wheel. Returns whether the event was
    // the log's (see Widget::handle).
    bool handle(const Event *p_event) override;
    // Draws the newest messages that fit into the width x height area of console from (x, y),
    // scrolled back as far as the player scrolled, with an arrow in the last cell while newer lines
    // lie below.
    void draw(Console &console, int x, int y, int width, int height) const;
    // How many messages the log holds (a folded repeat counts once), and how many times message
    // index (0 the oldest) came in a row.
    int size() const;
    int getRepeats(int index) const;
    // The text of message index (0 the oldest), or "" outside the log.
    std::string getMessage(int index) const;
    // Lines scrolled back from the newest (0 at the bottom).
    int getScroll() const;
    void clear();

  private:
    struct Message {
        std::string text;
        Rgb fg;
        int repeats;
    };
    void scrollBy(int lines);
    // The message as drawn: with its count when it came more than once.
    static std::string shownText(const Message &message);

    int capacity;
    std::deque<Message> messages;
    int scroll;
    // Where the last draw put the log and how many lines it had, for the wheel and for how far
    // scrolling can go.
    mutable int drawn_x, drawn_y, drawn_width, drawn_height;
    mutable int drawn_lines;
};

}  // namespace zk
