/*
 * Holds the vector members not inlined in the header; normalize divides by what getMagnitude
 * returns.
 */
#include "Vector.h"

#include "ToString.h"

#include <cmath>  // std::sqrt

namespace zk {

float Vector::getMagnitude() const { return std::sqrt(x * x + y * y); }

void Vector::normalize() {
    float length = getMagnitude();
    if (length > 0) {
        x /= length;
        y /= length;
    }
}

void Vector::scale(float s) {
    x *= s;
    y *= s;
}

bool Vector::operator!() const { return x == 0 && y == 0; }

// The qualifier is needed because the member toString hides the free functions.
std::string Vector::toString() const { return "(" + zk::toString(x) + "," + zk::toString(y) + ")"; }

}  // namespace zk
