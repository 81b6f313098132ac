#include "LineIterator.h"

#include <cstdlib>  // std::abs

namespace zk {

LineIterator::LineIterator(int x0, int y0, int x1, int y1) : taken(0) {
    reversed = x1 < x0 || (x1 == x0 && y1 < y0);
    if (reversed) {
        int tx = x0, ty = y0;
        x0 = x1;
        y0 = y1;
        x1 = tx;
        y1 = ty;
    }
    base_x = x0;
    base_y = y0;
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    if (dx >= dy) {
        major_dx = sx, major_dy = 0, minor_dx = 0, minor_dy = sy;
        major_len = dx, minor_len = dy;
    } else {
        major_dx = 0, major_dy = sy, minor_dx = sx, minor_dy = 0;
        major_len = dy, minor_len = dx;
    }
    steps = major_len;
}

bool LineIterator::next(int &x, int &y) {
    if (taken > steps) return false;
    long long k = reversed ? steps - taken : taken;
    // The shorter axis's offset is k * minor / major rounded half up: the cell the exact line
    // crosses nearest, the same whichever end the walk started from. Spans between the ends of the
    // int range reach 2^32, so the product needs more than 64 bits.
    long long minor = major_len == 0 ? 0
                                     : static_cast<long long>((2 * static_cast<__int128>(k) * minor_len + major_len) /
                                                              (2 * static_cast<__int128>(major_len)));
    x = static_cast<int>(base_x + k * major_dx + minor * minor_dx);
    y = static_cast<int>(base_y + k * major_dy + minor * minor_dy);
    taken++;
    return true;
}

}  // namespace zk
