/*
 * Checks how an object travels along a route it has been given: which nodes it takes in a step,
 * where it faces, when it stops and which attributes it marks as modified. Most tests hand over a
 * ready-made path, by event or by setPath, so the outcome does not depend on a search. They then
 * step the world, or call followPath directly to see its effect without any movement. The last
 * test runs the whole chain, from pathTo through the path manager to arrival.
 */
#include "PathFixture.h"

#include "EventStep.h"
#include "Geometry.h"

#include <cmath>  // std::sqrt

using zktest::Block;
using zktest::cells;
using zktest::Traveller;

namespace {

class PathFollowTest : public zktest::PathTest {
  protected:
    static zk::Path pathOf(std::vector<zk::Vector> nodes) {
        zk::Path path;
        path.setNodes(nodes);
        return path;
    }
};

// About 0.707, each component of a unit vector along the diagonal.
const float HALF_ROOT_2 = static_cast<float>(std::sqrt(0.5));

}  // namespace

TEST_F(PathFollowTest, FollowsTheDiagonalAtSpeedOne) {
    Traveller *p_t = new Traveller(zk::Vector(0, 0));
    p_t->setSolidness(zk::SPECTRAL);
    p_t->setSpeed(1);
    zk::EventPath found;
    found.setStatus(zk::PATH_FOUND);
    found.setPath(pathOf(cells({{0, 0}, {1, 1}, {2, 2}})));
    // The event carries the route: handling it stores the path and switches following on, with no
    // separate setFollowPath call.
    EXPECT_EQ(1, p_t->eventHandler(&found));
    EXPECT_TRUE(p_t->getFollowPath());

    // Step 1: standing on (0,0) already, it snaps onto it and turns toward (1,1).
    world().update();
    // A step moves the object before it follows the path. It had no direction yet, so it has not
    // left (0,0), and the diagonal set now takes effect in the next step.
    EXPECT_EQ(zk::Vector(0, 0), p_t->getPosition());
    EXPECT_EQ(1, p_t->getPath().getIndex());
    EXPECT_FLOAT_EQ(HALF_ROOT_2, p_t->getDirection().getX());
    EXPECT_FLOAT_EQ(HALF_ROOT_2, p_t->getDirection().getY());

    // Step 2: one cell's length along the diagonal leaves it 0.41 short of (1,1): snapped.
    world().update();
    EXPECT_EQ(zk::Vector(1, 1), p_t->getPosition());
    EXPECT_EQ(2, p_t->getPath().getIndex());
    EXPECT_TRUE(p_t->getFollowPath());

    // Step 3: (2,2), the end: it stops there, its speed kept.
    world().update();
    EXPECT_EQ(zk::Vector(2, 2), p_t->getPosition());
    EXPECT_TRUE(p_t->getPath().isDone());
    EXPECT_EQ(zk::Vector(0, 0), p_t->getDirection());
    EXPECT_FALSE(p_t->getFollowPath());
    EXPECT_EQ(1.0f, p_t->getSpeed());

    // The speed is still 1, so only the zero direction keeps the object from drifting past the
    // end.
    world().update();
    EXPECT_EQ(zk::Vector(2, 2), p_t->getPosition());
}

TEST_F(PathFollowTest, SnapDistanceIsThreeQuartersOfAStep) {
    struct Case {
        const char *name;
        float speed;
        std::vector<zk::Vector> nodes;
        zk::Vector position;  // after one step
        int index;
    };
    const std::vector<Case> cases = {
        // Every node within 0.75 of where the object is taken in the same step.
        {"close nodes at once", 1, {{0, 0}, {0.25f, 0}, {0.75f, 0}, {3, 0}}, {0.75f, 0}, 3},
        {"just out of reach", 1, {{0.76f, 0}}, {0, 0}, 0},
        {"speed 0 stays", 0, {{0, 0}, {1, 0}}, {0, 0}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Traveller *p_t = new Traveller(zk::Vector(0, 0));
        p_t->setSolidness(zk::SPECTRAL);
        p_t->setSpeed(c.speed);
        p_t->setPath(pathOf(c.nodes));
        p_t->setFollowPath(true);
        // Called directly, so that any change of position comes from snapping and not from a world
        // step.
        p_t->followPath();
        EXPECT_EQ(c.position, p_t->getPosition());
        EXPECT_EQ(c.index, p_t->getPath().getIndex());
        EXPECT_TRUE(p_t->getFollowPath());
        // Facing the node still to reach.
        zk::Vector toward = p_t->getPath().getCurrent() - p_t->getPosition();
        toward.normalize();
        EXPECT_EQ(toward, p_t->getDirection());
        // This comes last in the pass, as p_t must not be used once it has been handed over for
        // deletion.
        world().markForDelete(p_t);
        world().update();
    }
}

// The object stands on its first node, which following would take at once. An unchanged index and
// direction therefore show that the flag alone holds it back.
TEST_F(PathFollowTest, NothingHappensWithoutFollowing) {
    Traveller *p_t = new Traveller(zk::Vector(0, 0));
    p_t->setPath(pathOf(cells({{0, 0}, {1, 0}})));
    p_t->setDirection(zk::Vector(0, 1));
    p_t->followPath();
    EXPECT_EQ(0, p_t->getPath().getIndex());
    EXPECT_EQ(zk::Vector(0, 1), p_t->getDirection());
}

TEST_F(PathFollowTest, PathEventHandling) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->setPath(pathOf(cells({{7, 7}})));

    zk::EventPath not_found;
    p_t->pathTo(zk::Vector(5, 5));
    // The qualified call goes past Traveller's override, so only the engine's own handling is
    // tested. A status other than PATH_FOUND drops the search but leaves the earlier path as it
    // was.
    EXPECT_EQ(1, p_t->Object::eventHandler(&not_found));
    EXPECT_EQ(nullptr, p_t->getPathFind()) << "dropped whatever the status";
    EXPECT_EQ(cells({{7, 7}}), p_t->getPath().getNodes());
    EXPECT_FALSE(p_t->getFollowPath());

    zk::EventPath found;
    found.setStatus(zk::PATH_FOUND);
    found.setPath(pathOf(cells({{2, 2}, {3, 2}})));
    // The previous event dropped the search, so a new one is needed to show that a found path
    // drops it too.
    p_t->pathTo(zk::Vector(5, 5));
    EXPECT_EQ(1, p_t->Object::eventHandler(&found));
    EXPECT_EQ(nullptr, p_t->getPathFind());
    EXPECT_EQ(cells({{2, 2}, {3, 2}}), p_t->getPath().getNodes());
    EXPECT_TRUE(p_t->getFollowPath());

    zk::Event other;
    other.setType("zk-step");
    EXPECT_EQ(0, p_t->Object::eventHandler(&other));
    // The type string claims a path event but the object is a plain Event. The handler finds this
    // out by the dynamic cast, logs it and returns 0 for not handled.
    zk::Event impostor;
    impostor.setType("zk-path");
    EXPECT_EQ(0, p_t->Object::eventHandler(&impostor));
    EXPECT_TRUE(wasLogged("Object::eventHandler(): Error! Dynamic cast to EventPath failed."));
}

TEST_F(PathFollowTest, ModifiedFlags) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->setPath(pathOf(cells({{2, 2}, {5, 2}})));
    p_t->setFollowPath(true);
    p_t->setDirection(zk::Vector(0, 1));
    // Setting up the object marks attributes as well, so the flags are cleared to leave only what
    // the next call marks.
    p_t->clearModified();

    // A new route stops the following without turning the object.
    p_t->pathTo(zk::Vector(8, 8));
    EXPECT_FALSE(p_t->getFollowPath());
    EXPECT_TRUE(p_t->isModified(zk::FOLLOW_PATH));
    EXPECT_EQ(zk::Vector(0, 1), p_t->getDirection());
    EXPECT_TRUE(p_t->getAvoidCollisions());
    EXPECT_TRUE(p_t->isModified(zk::AVOID_COLLISIONS));
    EXPECT_FALSE(p_t->isModified(zk::PATH));
    EXPECT_FALSE(p_t->isModified(zk::DIRECTION));

    // Switching following off still faces the node being made for.
    p_t->clearModified();
    p_t->setFollowPath(false);
    EXPECT_EQ(zk::Vector(0, 0), p_t->getDirection()) << "standing on the current node";
    // From (2,0) to the current node (2,2) the difference is (0,2), which normalizes to the (0,1)
    // expected below.
    p_t->setPosition(zk::Vector(2, 0));
    p_t->setFollowPath(false);
    EXPECT_EQ(zk::Vector(0, 1), p_t->getDirection());
    EXPECT_TRUE(p_t->isModified(zk::FOLLOW_PATH));
    EXPECT_FALSE(p_t->isModified(zk::PATH));

    // Taking a node marks PATH; a path untouched is not marked.
    p_t->setPosition(zk::Vector(2, 2));
    p_t->setFollowPath(true);
    p_t->clearModified();
    p_t->followPath();
    EXPECT_TRUE(p_t->isModified(zk::PATH));
    p_t->setPath(zk::Path());
    EXPECT_TRUE(p_t->isModified(zk::PATH));
}

// The search and the walk share one loop, which goes on while a search is held or a path is
// followed. The shortest route has three diagonal and two straight moves. At speed 0.5 the reach
// is 0.375, so a diagonal takes three updates and a straight move two, 13 in all, well within the
// limit of 40.
TEST_F(PathFollowTest, PathToFromInsideTheLoopOfAStep) {
    Traveller *p_t = new Traveller(zk::Vector(1, 1));
    p_t->setSpeed(0.5f);
    p_t->pathTo(zk::Vector(6, 4));
    for (int step = 0; step < 40 && (p_t->getPathFind() || p_t->getFollowPath()); step++) {
        world().update();
        paths().cycle(5);
    }
    // The loop also ends if no route is found, so the position is what proves the arrival.
    EXPECT_EQ(zk::Vector(6, 4), p_t->getPosition());
    EXPECT_FALSE(p_t->getFollowPath());
    EXPECT_EQ(zk::Vector(0, 0), p_t->getDirection());
}
