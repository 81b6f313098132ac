#pragma once

namespace zk {

// The cells of a straight line between two cells (Bresenham's), both ends included, walked from the
// first to the second. A line walked the other way covers the same cells, so line of sight is the
// same both ways.
class LineIterator {
  public:
    LineIterator(int x0, int y0, int x1, int y1);

    // The next cell of the line into x and y; false (x and y untouched) once the last was given.
    bool next(int &x, int &y);
    // The number of cells of the line, both ends included.
    long long getLength() const { return steps + 1; }

  private:
    // Cells are found from the end that comes first in (x, y) order, so both directions round alike.
    int base_x, base_y;
    int major_dx, major_dy;  // one step along the longer axis
    int minor_dx, minor_dy;  // one step along the shorter axis
    long long major_len, minor_len;
    long long steps;
    bool reversed;
    long long taken;
};

}  // namespace zk
