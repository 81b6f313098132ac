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

// The small members are defined here, so that the compiler can inline them: positions are added and
// read millions of times a second.
inline Vector::Vector() : x(0), y(0) {}

inline Vector::Vector(float init_x, float init_y) : x(init_x), y(init_y) {}

inline float Vector::getX() const { return x; }

inline void Vector::setX(float new_x) { x = new_x; }

inline float Vector::getY() const { return y; }

inline void Vector::setY(float new_y) { y = new_y; }

inline void Vector::setXY(float new_x, float new_y) {
    x = new_x;
    y = new_y;
}

inline Vector Vector::operator+(const Vector &other) const { return Vector(x + other.x, y + other.y); }

inline Vector Vector::operator-(const Vector &other) const { return Vector(x - other.x, y - other.y); }

inline Vector &Vector::operator+=(const Vector &other) {
    x += other.x;
    y += other.y;
    return *this;
}

inline bool Vector::operator==(const Vector &other) const { return x == other.x && y == other.y; }

inline bool Vector::operator!=(const Vector &other) const { return !(*this == other); }

}  // namespace zk
