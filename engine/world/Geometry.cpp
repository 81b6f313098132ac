/*
 * Answers overlap, containment, distance and crossing questions about boxes, circles and segments,
 * and finds the side on which a moving object meets an obstacle. The tests build on one another:
 * boxes are compared one axis at a time through valueInRange, and a segment is tested against a
 * box edge by edge. An object's box is stored relative to its position, so getWorldBox places it
 * before it is compared. getNormal combines these pieces, first trying positions along the mover's
 * velocity and then testing the regions around the obstacle. No state is kept between calls.
 */
#include "Geometry.h"

#include "LogManager.h"
#include "Object.h"

#include <cmath>  // std::sqrt, std::fabs

namespace zk {

// A NaN value or bound gives false, and so does a range whose min is above its max, so the box
// tests rely on extents that are not negative.
bool valueInRange(float value, float min, float max) { return min <= value && value <= max; }

Box getWorldBox(const Object *p_o) {
    if (!p_o) {
        LogManager::getInstance().writeLog("getWorldBox(): Error! null object.");
        return Box();
    }
    return getWorldBox(p_o, p_o->getPosition());
}

Box getWorldBox(const Object *p_o, Vector where) {
    if (!p_o) {
        LogManager::getInstance().writeLog("getWorldBox(): Error! null object.");
        return Box();
    }
    Box box = p_o->getBox();
    // The corner is an offset: (-0.5, -0.5) on an object at (10, 5) becomes (9.5, 4.5). Only the
    // local copy moves; the object keeps its own box.
    box.setCorner(box.getCorner() + where);
    return box;
}

bool boxIntersectsBox(Box a, Box b) {
    float ax = a.getCorner().getX(), ay = a.getCorner().getY();
    float bx = b.getCorner().getX(), by = b.getCorner().getY();
    // Two spans overlap when either one starts inside the other, so both directions are needed: 0
    // to 10 and 4 to 6 meet only by the second test, since 0 is not within 4 to 6 but 4 is within
    // 0 to 10.
    bool x_overlap =
        valueInRange(ax, bx, bx + b.getHorizontal()) || valueInRange(bx, ax, ax + a.getHorizontal());
    bool y_overlap = valueInRange(ay, by, by + b.getVertical()) || valueInRange(by, ay, ay + a.getVertical());
    return x_overlap && y_overlap;
}

bool boxContainsPosition(Box b, Vector p) {
    float x = b.getCorner().getX(), y = b.getCorner().getY();
    return valueInRange(p.getX(), x, x + b.getHorizontal()) && valueInRange(p.getY(), y, y + b.getVertical());
}

bool boxContainsBox(Box a, Box b) {
    Vector far_corner = b.getCorner() + Vector(b.getHorizontal(), b.getVertical());
    // Two opposite corners are enough because the boxes' sides run parallel to the axes.
    return boxContainsPosition(a, b.getCorner()) && boxContainsPosition(a, far_corner);
}

float distance(Vector a, Vector b) {
    float dx = a.getX() - b.getX();
    float dy = a.getY() - b.getY();
    return std::sqrt(dx * dx + dy * dy);
}

float distance(const Object *p_o1, const Object *p_o2) {
    // A real distance is never negative, so callers can tell -1 from two objects at the same
    // position.
    if (!p_o1 || !p_o2) return -1;
    return distance(p_o1->getPosition(), p_o2->getPosition());
}

bool circleIntersectsBox(Circle c, Box b) {
    Vector corner = b.getCorner();
    const Vector corners[4] = {corner, corner + Vector(b.getHorizontal(), 0),
                               corner + Vector(0, b.getVertical()),
                               corner + Vector(b.getHorizontal(), b.getVertical())};
    for (const Vector &p : corners) {
        if (distance(p, c.getCenter()) < c.getRadius()) return true;
    }
    return false;
}

bool lineIntersectsLine(Line l1, Line l2) {
    float p1x = l1.getP1().getX(), p1y = l1.getP1().getY();
    float p2x = l1.getP2().getX(), p2y = l1.getP2().getY();
    float q1x = l2.getP1().getX(), q1y = l2.getP1().getY();
    float q2x = l2.getP2().getX(), q2y = l2.getP2().getY();
    // The cross product of the two directions; it is zero when they are parallel or when a segment
    // has no length, and it must be ruled out before the divisions below.
    float d = (p2x - p1x) * (q2y - q1y) - (q2x - q1x) * (p2y - p1y);
    // Parallel or collinear, overlapping or not: no single crossing point.
    if (d == 0) return false;
    // ua and ub are how far along l1 and l2 the crossing lies, as fractions. For (0,0)-(4,0) and
    // (1,-1)-(1,3), d is 16 and both come to 4 / 16 = 0.25, which is the point (1,0). A fraction
    // outside 0 to 1 means that only the extended lines cross.
    float ua = ((p1y - q1y) * (q2x - q1x) - (p1x - q1x) * (q2y - q1y)) / d;
    float ub = ((p1y - q1y) * (p2x - p1x) - (p1x - q1x) * (p2y - p1y)) / d;
    return valueInRange(ua, 0, 1) && valueInRange(ub, 0, 1);
}

bool lineIntersectsBox(Line l, Box b) {
    Vector top_left = b.getCorner();
    Vector top_right = top_left + Vector(b.getHorizontal(), 0);
    Vector bottom_left = top_left + Vector(0, b.getVertical());
    Vector bottom_right = top_left + Vector(b.getHorizontal(), b.getVertical());
    if (lineIntersectsLine(l, Line(top_left, top_right))) return true;
    if (lineIntersectsLine(l, Line(top_right, bottom_right))) return true;
    if (lineIntersectsLine(l, Line(bottom_left, bottom_right))) return true;
    if (lineIntersectsLine(l, Line(top_left, bottom_left))) return true;
    // No edge was crossed, so the segment is wholly inside or wholly outside. This also catches a
    // segment lying along an edge without reaching its ends, which the parallel rule rejects
    // above.
    return boxContainsPosition(b, l.getP1()) && boxContainsPosition(b, l.getP2());
}

namespace {

// The last position on the way from the mover's position along its velocity where its box does not
// yet touch the obstacle, by halving: the mover's own position when every trial touched.
Vector lastFreePosition(const Object *p_mover, Box obstacle) {
    Vector start = p_mover->getPosition();
    Vector velocity = p_mover->getVelocity();
    Vector collision_pos = start;
    float scale = 0.5f;
    float step = 1;
    for (int i = 1; i <= 7; i++) {
        // The velocity shrinks in place, so the scalings of the rounds multiply.
        velocity.scale(scale);
        Vector temp_pos = start + velocity;
        step *= 0.5f;
        if (boxIntersectsBox(getWorldBox(p_mover, temp_pos), obstacle)) {
            scale -= step;
        } else {
            collision_pos = temp_pos;
            scale += step;
        }
    }
    return collision_pos;
}

}  // namespace

Vector getNormal(const Object *p_o1, const Object *p_o2) {
    if (!p_o1 || !p_o2) {
        LogManager::getInstance().writeLog("getNormal(): Error! null object. Returning (0,0).");
        return Vector(0, 0);
    }
    Box b2 = getWorldBox(p_o2);
    // The mover is tested where it was last clear of the obstacle, because a box already
    // overlapping it could touch several of the regions below.
    Box b1 = getWorldBox(p_o1, lastFreePosition(p_o1, b2));

    float x = b2.getCorner().getX(), y = b2.getCorner().getY();
    float h = b2.getHorizontal(), v = b2.getVertical();
    struct Side {
        Vector corner;
        Vector normal;
    };
    // Sides before corners: a mover touching a side and a corner box gets the side's normal.
    const Side sides[8] = {
        {Vector(x, y - v), Vector(0, -1)},      {Vector(x, y + v), Vector(0, 1)},
        {Vector(x - h, y), Vector(-1, 0)},      {Vector(x + h, y), Vector(1, 0)},
        {Vector(x - h, y - v), Vector(-1, -1)}, {Vector(x + h, y - v), Vector(1, -1)},
        {Vector(x - h, y + v), Vector(-1, 1)},  {Vector(x + h, y + v), Vector(1, 1)},
    };
    // The eight regions are copies of the obstacle's box laid around it, and the first one touched
    // decides. With a 1 by 1 obstacle at (10, 5) and the mover's 1 by 1 box at (8.5, 5), the
    // regions above and below start at x = 10 and are missed; the left one spans 9 to 10 and gives
    // (-1, 0). A mover farther away than the obstacle's own size touches none.
    for (const Side &side : sides) {
        if (boxIntersectsBox(b1, Box(side.corner, h, v))) return side.normal;
    }
    LogManager::getInstance().writeLog("getNormal(): collision not detected. Returning (0,0).");
    return Vector(0, 0);
}

}  // namespace zk
