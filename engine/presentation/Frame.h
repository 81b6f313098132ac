#pragma once

#include "Color.h"
#include "Vector.h"

#include <string>

namespace zk {

// One picture of text characters, width columns by height rows, stored row after row.
class Frame {
  public:
    // The empty frame: 0 by 0, no characters; it draws nothing.
    Frame();
    // A frame of the given size holding frame_str, stored unchecked.
    Frame(int new_width, int new_height, std::string frame_str);

    // Characters per row, and rows.
    int getWidth() const;
    void setWidth(int new_width);
    int getHeight() const;
    void setHeight(int new_height);
    // All characters, row after row (the character of row r, column c at r x width + c).
    std::string getString() const;
    void setString(std::string new_frame_str);

    // Draws the frame centred on the world position in color, skipping cells holding transparent
    // (0: none skipped). Returns 0 (also when nothing was drawn), or -1 at the first character that
    // fails to draw or when the string is shorter than width x height.
    int draw(Vector position, Color color, char transparent) const;

  private:
    int width;
    int height;
    std::string frame_str;
};

}  // namespace zk
