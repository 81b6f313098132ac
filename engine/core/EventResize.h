#pragma once

#include "Event.h"

namespace zk {

// The window or the terminal changed size, sent by the input manager to objects registered for
// "zk-resize". A terminal's pixel size is its cells times the configured cell size.
class EventResize : public Event {
  public:
    // All sizes 0.
    EventResize();
    EventResize(int new_width, int new_height, int new_columns, int new_rows);

    // The new size in pixels.
    int getWidth() const;
    int getHeight() const;
    // The new size in whole cells.
    int getColumns() const;
    int getRows() const;

  private:
    int width;
    int height;
    int columns;
    int rows;
};

}  // namespace zk
