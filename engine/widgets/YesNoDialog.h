#pragma once

#include "Widget.h"

#include <string>

namespace zk {

class Console;

// A question in a frame with a Yes and a No button: Y or N answer at once, Left, Right and Tab move
// between the buttons, Enter (or a click on a button) answers with the highlighted one, Escape
// answers no.
class YesNoDialog : public Widget {
  public:
    // The question as UTF-8 (colour markup read); Yes is highlighted first.
    explicit YesNoDialog(std::string question);

    // Takes the keys, letters and clicks above while it has the focus and is not answered. Returns
    // whether the event was the dialog's (see Widget::handle).
    bool handle(const Event *p_event) override;
    bool isAnswered() const;
    // The answer (or, before one, whether Yes is highlighted).
    bool isYes() const;
    // Makes it unanswered again, Yes highlighted.
    void reset();
    // The rows draw takes at this width: the question wrapped inside the frame, a blank row, the
    // buttons and the frame's two edges.
    int getHeight(int width) const;
    // Draws the dialog framed in the theme's style in a width-wide box from (x, y) (at least 14
    // cells: narrower is drawn 14 wide). Remembers where the buttons went, for clicks.
    void draw(Console &console, int x, int y, int width) const;

  private:
    std::string question;
    bool yes;
    bool answered;
    // The buttons' cells at the last draw: row, and the columns each covers.
    mutable int buttons_y;
    mutable int yes_x0, yes_x1, no_x0, no_x1;
};

}  // namespace zk
