#pragma once

#include "Color.h"
#include "Vector.h"

#include <string>

namespace zk {

// One picture of text characters, width columns by height rows, stored row after row as code points.
class Frame {
  public:
    // The empty frame: 0 by 0, no characters; it draws nothing.
    Frame();
    // A frame of the given size holding frame_str (UTF-8; invalid bytes become replacement
    // characters), stored unchecked.
    Frame(int new_width, int new_height, std::string frame_str);
    // A frame of the given size holding the code points of frame_codes, stored unchecked.
    Frame(int new_width, int new_height, std::u32string frame_codes);

    // Characters per row, and rows.
    int getWidth() const;
    void setWidth(int new_width);
    int getHeight() const;
    void setHeight(int new_height);
    // All characters as UTF-8, row after row.
    std::string getString() const;
    // Sets the characters from UTF-8 (invalid bytes become replacement characters).
    void setString(std::string new_frame_str);
    // All characters as code points, row after row (row r, column c at r x width + c).
    const std::u32string &getCodes() const;

    // Draws the frame centred on the world position in color, skipping cells holding transparent
    // (0: none skipped). Returns 0 (also when nothing was drawn), or -1 at the first character that
    // fails to draw or when the frame holds fewer than width x height characters.
    int draw(Vector position, Color color, char32_t transparent) const;
    // As above for a char (or a literal 0): a negative value is a signed char's byte.
    int draw(Vector position, Color color, int transparent) const;

  private:
    int width;
    int height;
    std::u32string frame_codes;
};

}  // namespace zk
