#pragma once

#include "Vector.h"

#include <string>

namespace zk {

// A line segment between two world positions, used by the world's line query.
class Line {
  public:
    // Both end points (0,0).
    Line();
    Line(Vector init_p1, Vector init_p2);

    Vector getP1() const;
    void setP1(Vector new_p1);
    Vector getP2() const;
    void setP2(Vector new_p2);

    // Text form "[(x1,y1)(x2,y2)]".
    std::string toString() const;

  private:
    Vector p1;
    Vector p2;
};

}  // namespace zk
