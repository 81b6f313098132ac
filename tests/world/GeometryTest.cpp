#include "Geometry.h"

#include "WorldFixture.h"

using zk::Box;
using zk::Circle;
using zk::Line;
using zk::Vector;
using zktest::Probe;
using zktest::WorldTest;

namespace {

class GeometryTest : public WorldTest {};

}  // namespace

TEST(Geometry, ValueInRangeIncludesTheEnds) {
    EXPECT_TRUE(zk::valueInRange(1, 1, 2));
    EXPECT_TRUE(zk::valueInRange(2, 1, 2));
    EXPECT_FALSE(zk::valueInRange(2.0001f, 1, 2));
    EXPECT_FALSE(zk::valueInRange(1.5f, 2, 1));
}

TEST(Geometry, BoxesMeetWhenTheyOverlapOrTouch) {
    struct Case {
        Box a, b;
        bool meet;
    };
    const Box unit(Vector(0, 0), 1, 1);
    const std::vector<Case> cases = {
        {unit, Box(Vector(0.5f, 0.5f), 1, 1), true},
        {unit, Box(Vector(1, 0), 1, 1), true},  // shared edge
        {unit, Box(Vector(1, 1), 1, 1), true},  // shared corner
        {unit, Box(Vector(1.01f, 0), 1, 1), false},
        {unit, Box(Vector(0, -2), 1, 1), false},      // overlaps in x only
        {Box(Vector(-5, -5), 20, 20), unit, true},    // one inside the other
        {unit, Box(Vector(0.2f, 0.2f), 0, 0), true},  // a point inside
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.meet, zk::boxIntersectsBox(c.a, c.b)) << c.a.toString() << " / " << c.b.toString();
        EXPECT_EQ(c.meet, zk::boxIntersectsBox(c.b, c.a)) << c.b.toString() << " / " << c.a.toString();
    }
}

TEST(Geometry, ContainmentIncludesEdges) {
    Box b(Vector(0, 0), 4, 2);
    EXPECT_TRUE(zk::boxContainsPosition(b, Vector(4, 2)));
    EXPECT_FALSE(zk::boxContainsPosition(b, Vector(4, 2.01f)));
    EXPECT_TRUE(zk::boxContainsBox(b, Box(Vector(1, 0), 3, 2)));
    EXPECT_FALSE(zk::boxContainsBox(b, Box(Vector(1, 0), 3.5f, 2)));
}

TEST(Geometry, Distances) {
    EXPECT_FLOAT_EQ(5, zk::distance(Vector(1, 1), Vector(4, 5)));
    EXPECT_EQ(-1, zk::distance(static_cast<const zk::Object *>(nullptr), nullptr));
}

TEST(Geometry, CircleMeetsBoxOnlyThroughACorner) {
    struct Case {
        Circle c;
        Box b;
        bool meet;
    };
    const std::vector<Case> cases = {
        {Circle(Vector(1, 1), 10), Box(Vector(0, 0), 2, 2), true},        // every corner inside
        {Circle(Vector(5, 5), 1), Box(Vector(0, 0), 10, 10), false},      // box encloses the circle
        {Circle(Vector(5, -0.5f), 1), Box(Vector(0, 0), 10, 10), false},  // crosses an edge, no corner
        {Circle(Vector(0, 0), 1), Box(Vector(1, 0), 1, 1), false},        // corner exactly on the rim
        {Circle(Vector(0, 0), 1.01f), Box(Vector(1, 0), 1, 1), true},
    };
    for (const Case &c : cases) EXPECT_EQ(c.meet, zk::circleIntersectsBox(c.c, c.b)) << c.c.toString();
}

TEST(Geometry, SegmentsCrossOrTouch) {
    struct Case {
        Line a, b;
        bool cross;
    };
    const std::vector<Case> cases = {
        {Line(Vector(0, 0), Vector(2, 2)), Line(Vector(0, 0), Vector(2, 2)), false},  // identical: parallel
        {Line(Vector(0, 0), Vector(2, 2)), Line(Vector(0, 2), Vector(2, 0)), true},
        {Line(Vector(0, 0), Vector(1, 0)), Line(Vector(1, 0), Vector(2, 5)), true},   // touching ends
        {Line(Vector(0, 0), Vector(4, 0)), Line(Vector(2, 0), Vector(6, 0)), false},  // collinear overlap
        {Line(Vector(0, 0), Vector(1, 1)), Line(Vector(3, 0), Vector(2, 1)), false},  // would cross if longer
    };
    for (const Case &c : cases) EXPECT_EQ(c.cross, zk::lineIntersectsLine(c.a, c.b)) << c.a.toString();
}

TEST(Geometry, LineMeetsBoxThroughAnEdgeOrFromInside) {
    Box b(Vector(0, 0), 4, 2);
    EXPECT_TRUE(zk::lineIntersectsBox(Line(Vector(-1, 1), Vector(1, 1)), b));       // through the left edge
    EXPECT_TRUE(zk::lineIntersectsBox(Line(Vector(1, 0.5f), Vector(3, 1.5f)), b));  // wholly inside
    EXPECT_FALSE(zk::lineIntersectsBox(Line(Vector(5, 0), Vector(6, 2)), b));
    EXPECT_TRUE(zk::lineIntersectsBox(Line(Vector(-1, -1), Vector(5, 3)), b));  // in through the top edge
}

TEST_F(GeometryTest, WorldBoxIsTheBoxAtThePosition) {
    Probe *p = new Probe(Vector(10, 5));
    EXPECT_EQ(Box(Vector(9.5f, 4.5f), 0.99f, 0.99f), zk::getWorldBox(p));
    EXPECT_EQ(Box(Vector(1.5f, 1.5f), 0.99f, 0.99f), zk::getWorldBox(p, Vector(2, 2)));
    EXPECT_FLOAT_EQ(5, zk::distance(p, new Probe(Vector(13, 9))));
}

// A mover one cell away heading at a block at one cell per step, from each side and each corner.
TEST_F(GeometryTest, NormalIsTheSideTheMoverComesFrom) {
    struct Case {
        Vector from;
        Vector normal;
    };
    const std::vector<Case> cases = {
        {Vector(20, 19), Vector(0, -1)}, {Vector(20, 21), Vector(0, 1)},   {Vector(19, 20), Vector(-1, 0)},
        {Vector(21, 20), Vector(1, 0)},  {Vector(19, 19), Vector(-1, -1)}, {Vector(21, 19), Vector(1, -1)},
        {Vector(19, 21), Vector(-1, 1)}, {Vector(21, 21), Vector(1, 1)},
    };
    Probe *block = new Probe(Vector(20, 20));
    for (const Case &c : cases) {
        Probe *mover = new Probe(c.from);
        mover->setSolidness(zk::SPECTRAL);
        mover->setVelocity(Vector(20, 20) - c.from);
        EXPECT_EQ(c.normal, zk::getNormal(mover, block)) << c.from.toString();
    }
}

// The trial steps shrink and grow by factors that multiply from round to round, so a fast mover's
// later trials can jump clean over a thin obstacle: the last free trial is then beyond it.
TEST_F(GeometryTest, FastMoverCanOvershootTheSearch) {
    Probe *block = new Probe(Vector(20, 20));
    Probe *mover = new Probe(Vector(20, 17));
    mover->setVelocity(Vector(0, 3));
    EXPECT_EQ(Vector(0, 0), zk::getNormal(mover, block));
}

TEST_F(GeometryTest, NormalWithoutAContactSideIsZero) {
    Probe *block = new Probe(Vector(20, 20));
    Probe *far = new Probe(Vector(5, 5));  // standing still, nowhere near
    EXPECT_EQ(Vector(0, 0), zk::getNormal(far, block));
    EXPECT_TRUE(wasLogged("getNormal(): collision not detected. Returning (0,0)."));
}
