/*
 * Keeps a segment as two independently settable end points and builds its text by joining theirs,
 * p1 first, without a separator.
 */
#include "Line.h"

namespace zk {

Line::Line() : p1(), p2() {}

Line::Line(Vector init_p1, Vector init_p2) : p1(init_p1), p2(init_p2) {}

Vector Line::getP1() const { return p1; }

void Line::setP1(Vector new_p1) { p1 = new_p1; }

Vector Line::getP2() const { return p2; }

void Line::setP2(Vector new_p2) { p2 = new_p2; }

std::string Line::toString() const { return "[" + p1.toString() + p2.toString() + "]"; }

}  // namespace zk
