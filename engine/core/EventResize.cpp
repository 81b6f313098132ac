/*
 * Carries a size in pixels and in cells, fixed at construction since there are no setters. The
 * default constructor delegates, so the type is set in one place.
 */
#include "EventResize.h"

namespace zk {

EventResize::EventResize() : EventResize(0, 0, 0, 0) {}

EventResize::EventResize(int new_width, int new_height, int new_columns, int new_rows)
    : width(new_width), height(new_height), columns(new_columns), rows(new_rows) {
    setType(RESIZE_EVENT);
}

int EventResize::getWidth() const { return width; }

int EventResize::getHeight() const { return height; }

int EventResize::getColumns() const { return columns; }

int EventResize::getRows() const { return rows; }

}  // namespace zk
