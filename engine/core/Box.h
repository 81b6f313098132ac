#pragma once

#include "Vector.h"

#include <string>

namespace zk {

// An axis-aligned rectangle: object extents, the world boundary and the view, in cells.
class Box {
  public:
    // Corner (0,0), both extents 0.
    Box();
    // A box with the given top-left corner and extents.
    Box(Vector init_corner, float init_horizontal, float init_vertical);

    Vector getCorner() const;
    void setCorner(Vector new_corner);
    float getHorizontal() const;
    void setHorizontal(float new_horizontal);
    float getVertical() const;
    void setVertical(float new_vertical);

    // Exact comparison of corner and both extents.
    bool operator==(const Box &other) const;
    bool operator!=(const Box &other) const;

    // Text form "(x,y) h: H v: V", for example "(0,0) h: 80 v: 24".
    std::string toString() const;

  private:
    Vector corner;
    float horizontal;
    float vertical;
};

// Read on every move and every drawn character, so open to inlining.
inline Vector Box::getCorner() const { return corner; }

inline float Box::getHorizontal() const { return horizontal; }

inline float Box::getVertical() const { return vertical; }

}  // namespace zk
