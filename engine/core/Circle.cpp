#include "Circle.h"

#include <cstdio>  // std::snprintf

namespace zk {

Circle::Circle() : center(), radius(0) {}

Circle::Circle(Vector init_center, float init_radius) : center(init_center), radius(init_radius) {}

Vector Circle::getCenter() const { return center; }

void Circle::setCenter(Vector new_center) { center = new_center; }

float Circle::getRadius() const { return radius; }

void Circle::setRadius(float new_radius) { radius = new_radius; }

std::string Circle::toString() const {
    // "%f" of a huge float can take over 300 characters; size the buffer from the answer.
    int length = std::snprintf(nullptr, 0, "%f", radius);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) std::snprintf(&text[0], text.size() + 1, "%f", radius);
    return center.toString() + " r: " + text;
}

}  // namespace zk
