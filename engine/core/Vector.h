#pragma once

#include <string>

namespace zk {

// A two-dimensional vector of floats: positions, directions and velocities, in character cells.
class Vector {
  public:
    // The zero vector (0,0).
    Vector();
    // The vector (init_x, init_y).
    Vector(float init_x, float init_y);

    float getX() const;
    void setX(float new_x);
    float getY() const;
    void setY(float new_y);
    // Sets both components at once.
    void setXY(float new_x, float new_y);

    // Length of the vector.
    float getMagnitude() const;
    // Scales the vector to length 1; the zero vector stays (0,0).
    void normalize();
    // Multiplies both components by s.
    void scale(float s);

    // Componentwise sum and difference (this minus other).
    Vector operator+(const Vector &other) const;
    Vector operator-(const Vector &other) const;
    Vector &operator+=(const Vector &other);
    // Exact float comparison of both components, no tolerance.
    bool operator==(const Vector &other) const;
    bool operator!=(const Vector &other) const;
    // True when both components are exactly 0.
    bool operator!() const;

    // Text form "(x,y)", for example "(1,2.5)".
    std::string toString() const;

  private:
    float x;
    float y;
};

}  // namespace zk
