/*
 * Pins the arithmetic, comparisons and text forms of Box, Circle, Line and Vector, and
 * zk::toString() for plain values. Each test builds its own values and starts no manager, so the
 * tests can run alone and in any order.
 */
#include "Box.h"
#include "Circle.h"
#include "Line.h"
#include "ToString.h"
#include "Vector.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using zk::Box;
using zk::Circle;
using zk::Line;
using zk::Vector;

TEST(Vector, MagnitudeAndNormalize) {
    // A 3-4-5 triangle: the length is 5, so normalizing gives 3 / 5 and 4 / 5.
    Vector v(3, 4);
    EXPECT_FLOAT_EQ(5, v.getMagnitude());
    v.normalize();
    EXPECT_FLOAT_EQ(0.6f, v.getX());
    EXPECT_FLOAT_EQ(0.8f, v.getY());

    Vector zero;
    zero.normalize();  // must not divide by zero
    EXPECT_EQ(Vector(0, 0), zero);
}

TEST(Vector, ArithmeticAndScale) {
    Vector a(1, 2), b(3, 5);
    EXPECT_EQ(Vector(4, 7), a + b);
    EXPECT_EQ(Vector(-2, -3), a - b);
    a += b;
    EXPECT_EQ(Vector(4, 7), a);
    a.scale(0.5f);
    EXPECT_EQ(Vector(2, 3.5f), a);
    a.setXY(-1, 9);
    EXPECT_EQ(-1, a.getX());
    EXPECT_EQ(9, a.getY());
}

TEST(Vector, ComparisonIsExact) {
    EXPECT_TRUE(!Vector());
    EXPECT_FALSE(!Vector(0, 0.001f));
    // 1.0000001f is the next float after 1, so even a tolerance of one rounding step would fail
    // here.
    EXPECT_NE(Vector(1, 1), Vector(1, 1.0000001f));
    EXPECT_TRUE(Vector(0.1f, 0.2f) == Vector(0.1f, 0.2f));
}

TEST(ToString, TextForms) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Floats print with six significant digits: 1 / 3 is cut to 0.333333, and 1000000, with seven
    // digits, turns to exponent form. A circle's radius has six decimals instead. The zero
    // character gives the digit 0.
    const Case cases[] = {
        {zk::toString(-12), "-12"},
        {zk::toString(2.0f), "2"},
        {zk::toString(0.5f), "0.5"},
        {zk::toString(1.0f / 3), "0.333333"},
        {zk::toString(1000000.0f), "1e+06"},
        {zk::toString('\0'), "0"},
        {zk::toString('x'), "x"},
        {zk::toString(true), "true"},
        {zk::toString(false), "false"},
        {Vector(1, 2.5f).toString(), "(1,2.5)"},
        {Box(Vector(0, 0), 80, 24).toString(), "(0,0) h: 80 v: 24"},
        {Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f).toString(), "(-0.5,-0.5) h: 0.99 v: 0.99"},
        {Circle(Vector(1, 2), 3).toString(), "(1,2) r: 3.000000"},
        {Line(Vector(0, 0), Vector(3, 4)).toString(), "[(0,0)(3,4)]"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.expected, c.text);
}

TEST(Box, EqualityComparesCornerAndExtents) {
    Box a(Vector(1, 2), 3, 4);
    EXPECT_EQ(a, Box(Vector(1, 2), 3, 4));
    EXPECT_NE(a, Box(Vector(1, 2), 3, 5));
    EXPECT_NE(a, Box(Vector(1, 2.5f), 3, 4));
    Box b;
    EXPECT_EQ(Vector(0, 0), b.getCorner());
    EXPECT_EQ(0, b.getHorizontal());
    b.setCorner(Vector(5, 6));
    b.setHorizontal(-2);  // extents are not forced positive
    b.setVertical(7);
    EXPECT_EQ(Box(Vector(5, 6), -2, 7), b);
}

TEST(Circle, HugeRadiusPrintsInFull) {
    Circle c(Vector(0, 0), 3e38f);
    // In fixed notation 3e38 has 39 digits before the point, so the text is far longer than usual.
    // Only its start and its decimals are checked.
    std::string text = c.toString();
    EXPECT_EQ(0u, text.find("(0,0) r: 3"));
    EXPECT_NE(std::string::npos, text.find(".000000"));
}
