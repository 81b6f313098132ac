#pragma once

#include "Widget.h"

#include <string>

namespace zk {

class Console;

// A one-line text entry, width cells wide: the typed text (from text events, so any keyboard
// layout, wide characters and pastes), a cursor moved by Left, Right, Home and End, Backspace and
// Delete, and Enter to finish. The key presses behind typed text are claimed but do nothing, so a
// game that passes events to the field first never takes a typed "q" for a command.
class TextField : public Widget {
  public:
    // The longest text a field takes unless told otherwise, in characters.
    static const int DEFAULT_MAX_LENGTH = 256;

    // A field width cells wide (at least 1: smaller widths count as 1, with a log line).
    explicit TextField(int width);

    // Takes typed text and editing keys while the field has the focus and is not done. Returns
    // whether the event was the field's (see Widget::handle).
    bool handle(const Event *p_event) override;
    // The text, as UTF-8.
    const std::string &getText() const;
    // Replaces the text (bytes that are not UTF-8 become the replacement character; control
    // characters are left out; cut to the maximum length), puts the cursor at its end and makes the
    // field not done.
    void setText(const std::string &utf8);
    // Whether Enter finished the text. A finished field takes nothing more until setText.
    bool isDone() const;
    // The most characters the field holds (at least 0; more typed or pasted are dropped).
    void setMaxLength(int characters);
    int getMaxLength() const;
    // The cursor's place: the number of characters before it.
    int getCursor() const;
    // Draws the field at (x, y) of console: its width of cells in the theme's field colours, the
    // text scrolled so that the cursor shows, and the cursor (while it has the focus and is not done).
    void draw(Console &console, int x, int y) const;

  private:
    bool takeKey(const EventKeyboard &key);
    void insert(char32_t code);
    void textChanged();

    int width;
    int max_length;
    std::u32string text;
    // The UTF-8 of text, kept so getText can hand out a reference.
    std::string utf8_text;
    size_t cursor;
    bool done;
};

}  // namespace zk
