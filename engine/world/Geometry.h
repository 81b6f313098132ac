#pragma once

#include "Box.h"
#include "Circle.h"
#include "Line.h"
#include "Vector.h"

// Free geometry of the world: boxes, circles, segments and the side on which a mover meets an
// obstacle. Every comparison is exact on floats, without tolerance.

namespace zk {

class Object;

// True when min <= value <= max.
bool valueInRange(float value, float min, float max);

// The object's box moved to its position (its box in world cells). A null object gives Box().
Box getWorldBox(const Object *p_o);
// The object's box moved to where: the box it would have there. A null object gives Box().
Box getWorldBox(const Object *p_o, Vector where);

// True when the boxes overlap in x and in y; touching edges and corners count.
bool boxIntersectsBox(Box a, Box b);
// True when p lies in b, edges included.
bool boxContainsPosition(Box b, Vector p);
// True when a contains both the corner of b and its opposite corner.
bool boxContainsBox(Box a, Box b);

// Euclidean distance between two positions.
float distance(Vector a, Vector b);
// Distance between the positions of two objects, or -1 when either is null.
float distance(const Object *p_o1, const Object *p_o2);

// True when at least one corner of b lies strictly closer to the circle's centre than its radius.
bool circleIntersectsBox(Circle c, Box b);
// True when the segments cross or touch; parallel and collinear segments never do.
bool lineIntersectsLine(Line l1, Line l2);
// True when l crosses one of b's edges or lies wholly inside b.
bool lineIntersectsBox(Line l, Box b);

// The side of the obstacle p_o2 on which the moving p_o1 meets it: (0,-1) above, (0,1) below,
// (-1,0) left, (1,0) right, or a diagonal for a corner. (0,0), with a log line, when no side is
// found or either pointer is null.
Vector getNormal(const Object *p_o1, const Object *p_o2);

}  // namespace zk
