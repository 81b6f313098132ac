// The spatial index only narrows the search: with it and without it, every collision and area query
// must return the same objects in the same order, whatever the world looks like.

#include "Geometry.h"
#include "SceneGraph.h"
#include "WorldManager.h"

#include "WorldFixture.h"

#include <cmath>   // NAN, INFINITY
#include <limits>  // std::numeric_limits
#include <random>

using zktest::ids;
using zktest::Probe;
using zktest::WorldTest;

namespace {

// Builds seeded random worlds of probes and runs each query twice through expectSame, with the
// index off and then on. build fills objects, churn disturbs them, and compareQueries uses both
// rng and objects to choose five queries a round. The order matters: seed rng, build, compare,
// change the world, compare again. objects holds raw pointers, so it must be emptied after a world
// shuts down and before the next build. The index stays on after a comparison, so later changes
// are made with it in use.
class SpatialIndexTest : public WorldTest {
  protected:
    std::mt19937 rng;
    std::vector<zk::Object *> objects;
    // Goes up only after a comparison has passed, so the final total shows that no round was cut
    // short.
    int compared = 0;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // The distribution includes both ends, hence n - 1: pick(4) gives 0 to 3. n must be at least
    // 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Mostly plain places, some on grid-cell edges, a few far away or not numbers at all.
    zk::Vector place(float side) {
        switch (pick(12)) {
            case 0:
                // side must be at least 4, or pick would get 0. With side 12 the coordinates are
                // 0, 4 or 8.
                return zk::Vector(4.0f * pick(static_cast<int>(side / 4)),
                                  4.0f * pick(static_cast<int>(side / 4)));
            case 1: return zk::Vector(uniform(-side, side) * 10000, uniform(-5, 5));
            case 2:
                // Of these places a quarter have NAN, a quarter are infinite and half are finite
                // but above 2147483647, the largest 32-bit int.
                if (pick(4) == 0) return zk::Vector(NAN, 3);
                if (pick(3) == 0) return zk::Vector(INFINITY, -INFINITY);
                return zk::Vector(3e9f, -3e9f);
            default: return zk::Vector(uniform(-2, side), uniform(-2, side));
        }
    }
    zk::Box shape() {
        switch (pick(10)) {
            case 0: return zk::Box(zk::Vector(0, 0), 0, 0);
            case 1:
                return zk::Box(zk::Vector(0.5f, 0.5f), -uniform(0, 3), -uniform(0, 3));  // negative extents
            case 2: return zk::Box(zk::Vector(-100, -100), 200, 200);                    // huge
            // Centred on the position, so probes at x 5 and x 6 share the edge at 5.5.
            case 3: return zk::Box(zk::Vector(-0.5f, -0.5f), 1, 1);                      // touches neighbours
            default: return zk::Box(zk::Vector(-uniform(0, 2), -uniform(0, 2)), uniform(0, 5), uniform(0, 5));
        }
    }

    void build(int count, float side) {
        for (int i = 0; i < count; i++) {
            // Constructing the probe already files it in the world; a further insertObject would
            // file it twice.
            Probe *p = new Probe(place(side));
            p->setBox(shape());
            if (pick(4) == 0) p->setSolidness(pick(3));
            objects.push_back(p);
        }
    }

    // Changes that reorder the sets: refiling at the end, leaving and re-entering.
    void churn(float side, int changes) {
        for (int i = 0; i < changes; i++) {
            zk::Object *p = objects[pick(static_cast<int>(objects.size()))];
            switch (pick(6)) {
                case 0: p->setBox(shape()); break;
                // An inactive object stays in objects, so a later pick can wake it, and
                // compareQueries may ask for its collisions too.
                case 1: p->setActive(!p->isActive()); break;
                case 2: p->setSolidness(pick(3)); break;
                case 3: p->setPosition(place(side)); break;
                default: world().moveObject(p, p->getPosition() + zk::Vector(uniform(-3, 3), uniform(-3, 3)));
            }
        }
    }

    zk::Box anyArea(float side) {
        zk::Vector corner = pick(10) == 0 ? place(side) : zk::Vector(uniform(-5, side), uniform(-5, side));
        if (pick(8) == 0) return zk::Box(corner, uniform(-10, 0), uniform(-10, 0));
        if (pick(10) == 0) return zk::Box(corner, side * 3, side * 3);
        return zk::Box(corner, uniform(0, 8), uniform(0, 8));
    }

    // The query runs twice, so it must neither change the world nor draw from rng. Callers
    // therefore fix every argument before making the lambda.
    template <typename Query>
    void expectSame(Query query, const std::string &what) {
        zk::SceneGraph &sg = sceneGraph();
        sg.setSpatialIndex(false);
        std::vector<int> scanned = ids(query());
        sg.setSpatialIndex(true);
        std::vector<int> indexed = ids(query());
        // Comparing vectors makes order and repeated ids count, not just which objects were found.
        ASSERT_EQ(scanned, indexed) << what;
        compared++;
    }

    void compareQueries(float side, int rounds) {
        for (int i = 0; i < rounds; i++) {
            zk::Object *p = objects[pick(static_cast<int>(objects.size()))];
            zk::Vector where =
                pick(5) == 0 ? place(side) : p->getPosition() + zk::Vector(uniform(-2, 2), uniform(-2, 2));
            // A failed ASSERT returns only from the function it stands in. This wrapper passes the
            // stop on, so the first mismatch ends the rounds.
            ASSERT_NO_FATAL_FAILURE(
                expectSame([&] { return world().getCollisions(p, where); }, "collisions"));
            zk::Box area = anyArea(side);
            ASSERT_NO_FATAL_FAILURE(expectSame([&] { return world().objectsInBox(area); }, area.toString()));
            zk::Vector at = place(side);
            ASSERT_NO_FATAL_FAILURE(expectSame([&] { return world().objectsAtPosition(at); }, at.toString()));
            zk::Circle circle(area.getCorner(), pick(10) == 0 ? -1.0f : uniform(0, 10));
            ASSERT_NO_FATAL_FAILURE(
                expectSame([&] { return world().objectsInCircle(circle); }, circle.toString()));
            // A third of the lines are horizontal, a case that random end points would hardly ever
            // give.
            zk::Line line(area.getCorner(), pick(3) == 0 ? area.getCorner() + zk::Vector(uniform(-9, 9), 0)
                                                         : zk::Vector(uniform(-5, side), uniform(-5, side)));
            ASSERT_NO_FATAL_FAILURE(expectSame([&] { return world().objectsOnLine(line); }, line.toString()));
        }
    }
};

}  // namespace

TEST_F(SpatialIndexTest, RandomWorldsGiveTheSameAnswersAsAFullScan) {
    struct World {
        unsigned seed;
        int count;
        float side;
    };
    // The worlds differ in crowding: 1500 probes on a side of 150 is about one per 15 square
    // units, 300 on a side of 12 about two per unit.
    for (const World &w : {World{11, 50, 20}, World{12, 400, 60}, World{13, 1500, 150}, World{14, 300, 12}}) {
        rng.seed(w.seed);
        build(w.count, w.side);
        ASSERT_NO_FATAL_FAILURE(compareQueries(w.side, 150)) << "seed " << w.seed;
        churn(w.side, w.count);
        ASSERT_NO_FATAL_FAILURE(compareQueries(w.side, 150)) << "seed " << w.seed << " after churn";
        world().shutDown();
        ASSERT_EQ(0, world().startUp());
        objects.clear();
    }
    // Four worlds, two passes each, 150 rounds a pass and five queries a round: 6000.
    EXPECT_EQ(4 * 2 * 150 * 5, compared);
}

// A step of moving objects keeps the index in step with every position.
TEST_F(SpatialIndexTest, MovingWorldStaysInStep) {
    rng.seed(21);
    for (int i = 0; i < 300; i++) {
        Probe *p = new Probe(zk::Vector(uniform(0, 40), uniform(0, 40)));
        p->setVelocity(zk::Vector(uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f)));
        // Multiples of 21 are both soft and avoiding collisions, so the two settings also meet in
        // one probe.
        if (i % 3 == 0) p->setSolidness(zk::SOFT);
        if (i % 7 == 0) p->setAvoidCollisions(true);
        objects.push_back(p);
    }
    for (int step = 0; step < 30; step++) {
        world().update();
        ASSERT_NO_FATAL_FAILURE(compareQueries(40, 10)) << "step " << step;
    }
}

// Sets that hold an object twice cannot be mirrored; the queries must still answer as a scan does.
TEST_F(SpatialIndexTest, SetsOutOfStepFallBackToTheScan) {
    Probe *a = new Probe(zk::Vector(5, 5));
    Probe *b = new Probe(zk::Vector(5.5f, 5));
    objects = {a, b};
    ASSERT_EQ(0, sceneGraph().insertObject(b));  // b now twice in every set
    // Two entries in the solid set give two results, and the asking object is left out.
    EXPECT_EQ((std::vector<int>{b->getId(), b->getId()}), ids(world().getCollisions(a, a->getPosition())));
    ASSERT_NO_FATAL_FAILURE(compareQueries(10, 20));
    // Back in step once the extra entries are gone.
    ASSERT_EQ(0, sceneGraph().removeObject(b));
    EXPECT_EQ(std::vector<int>{b->getId()}, ids(world().getCollisions(a, a->getPosition())));
    ASSERT_NO_FATAL_FAILURE(compareQueries(10, 20));
}
