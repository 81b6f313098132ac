#pragma once

#include "Vector.h"

#include <string>

namespace zk {

// A circle in world cells, used by the world's area queries.
class Circle {
  public:
    // Centre (0,0), radius 0.
    Circle();
    Circle(Vector init_center, float init_radius);

    Vector getCenter() const;
    void setCenter(Vector new_center);
    float getRadius() const;
    void setRadius(float new_radius);

    // Text form "(x,y) r: R" with the radius in six decimals, for example "(1,2) r: 3.000000".
    std::string toString() const;

  private:
    Vector center;
    float radius;
};

}  // namespace zk
