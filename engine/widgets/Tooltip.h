#pragma once

#include <string>

namespace zk {

class Console;

// A few words in a small frame beside a point (the pointer, an item): wrapped to at most a maximum
// width and moved to stay wholly inside the console, flipping to the left of or above the point
// where it does not fit right of or below it.
class Tooltip {
  public:
    // The words as UTF-8 (colour markup read), wrapped at max_width cells of text (at least 1).
    explicit Tooltip(std::string text, int max_width = 30);

    void setText(const std::string &utf8);
    const std::string &getText() const;
    // Draws the tooltip for the point (x, y) of console: its frame's corner one cell right of and
    // below the point, or as near as fits. An empty text draws nothing.
    void draw(Console &console, int x, int y) const;

  private:
    std::string text;
    int max_width;
};

}  // namespace zk
