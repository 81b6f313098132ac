/*
 * Stores a corner and two extents as given, with no check on sign or range, and offers comparison
 * and a text form for them.
 */
#include "Box.h"

#include "ToString.h"

namespace zk {

Box::Box() : corner(), horizontal(0), vertical(0) {}

Box::Box(Vector init_corner, float init_horizontal, float init_vertical)
    : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {}

void Box::setCorner(Vector new_corner) { corner = new_corner; }

void Box::setHorizontal(float new_horizontal) { horizontal = new_horizontal; }

void Box::setVertical(float new_vertical) { vertical = new_vertical; }

// Floats are compared bit of rounding and all, and a NaN extent makes a box unequal even to
// itself.
bool Box::operator==(const Box &other) const {
    return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

bool Box::operator!=(const Box &other) const { return !(*this == other); }

std::string Box::toString() const {
    return corner.toString() + " h: " + zk::toString(horizontal) + " v: " + zk::toString(vertical);
}

}  // namespace zk
