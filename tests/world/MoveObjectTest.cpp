/*
 * Checks how the world manager moves an object: which collisions it finds at the target, who hears
 * of them, and whether the move is refused, allowed or turned into a slide. A test puts Probes
 * into the world simply by making them, asks for a move or a world step, then compares the return
 * value, the mover's position and the journal. That journal is static and shared by all Probes, so
 * a test that makes several independent moves must reset it between them. The default Probe box
 * runs from 0.5 before the position and is 0.99 wide, so neighbours one cell apart do not touch.
 */
#include "WorldManager.h"

#include "EventOut.h"
#include "Geometry.h"
#include "WorldFixture.h"

#include <cmath>  // std::sqrt

using zktest::ids;
using zktest::Probe;
using zktest::Received;
using zktest::WorldTest;

namespace {

class MoveObjectTest : public WorldTest {
  protected:
    // Keeps the journal's order and repeats, so comparing the result with a whole list also
    // catches an extra event.
    static std::vector<std::string> receivedTypes() {
        std::vector<std::string> types;
        for (const Received &r : Probe::journal()) types.push_back(r.type);
        return types;
    }
};

const char *solidnessName(int s) { return s == zk::HARD ? "HARD" : s == zk::SOFT ? "SOFT" : "SPECTRAL"; }

// Turns SPECTRAL when it is run into.
class Yielding : public Probe {
  public:
    using Probe::Probe;
    // The base handler runs first so that the event still reaches the journal. The change of
    // solidness happens inside the dispatch, before the move is decided.
    int eventHandler(const zk::Event *p_event) override {
        Probe::eventHandler(p_event);
        if (p_event->getType() == zk::COLLISION_EVENT) setSolidness(zk::SPECTRAL);
        return 1;
    }
};

}  // namespace

TEST_F(MoveObjectTest, SolidnessPairsDecideEventsAndMoves) {
    // no_soft is set on the mover alone. events means that both objects hear of the collision, and
    // moves that moveObject() returns 0 and the mover arrives.
    struct Case {
        int mover;
        int other;
        bool no_soft;
        bool events;
        bool moves;
    };
    // A SPECTRAL partner on either side means no events and a free move. Otherwise both are told,
    // and only two things refuse the move: HARD onto HARD, or a no_soft mover onto SOFT. SOFT onto
    // HARD therefore passes even with no_soft.
    const std::vector<Case> cases = {
        {zk::HARD, zk::HARD, false, true, false},     {zk::HARD, zk::HARD, true, true, false},
        {zk::HARD, zk::SOFT, false, true, true},      {zk::HARD, zk::SOFT, true, true, false},
        {zk::HARD, zk::SPECTRAL, false, false, true}, {zk::HARD, zk::SPECTRAL, true, false, true},
        {zk::SOFT, zk::HARD, false, true, true},      {zk::SOFT, zk::HARD, true, true, true},
        {zk::SOFT, zk::SOFT, false, true, true},      {zk::SOFT, zk::SOFT, true, true, false},
        {zk::SOFT, zk::SPECTRAL, false, false, true}, {zk::SPECTRAL, zk::HARD, false, false, true},
        {zk::SPECTRAL, zk::SOFT, true, false, true},  {zk::SPECTRAL, zk::SPECTRAL, false, false, true},
    };
    for (const Case &c : cases) {
        std::string name = std::string(solidnessName(c.mover)) + " onto " + solidnessName(c.other) +
                           (c.no_soft ? " with no_soft" : "");
        Probe::resetJournals();
        Probe *mover = new Probe(zk::Vector(10, 10));
        mover->setSolidness(c.mover);
        mover->setNoSoft(c.no_soft);
        Probe *other = new Probe(zk::Vector(11, 10));
        other->setSolidness(c.other);

        int result = world().moveObject(mover, zk::Vector(11, 10));
        EXPECT_EQ(c.moves ? 0 : -1, result) << name;
        EXPECT_EQ(c.moves ? zk::Vector(11, 10) : zk::Vector(10, 10), mover->getPosition()) << name;
        const auto &journal = Probe::journal();
        if (c.events) {
            // Has to be an ASSERT, since the lines below index the journal and would read past its
            // end if an event were absent.
            ASSERT_EQ(2u, journal.size()) << name;
            // The mover hears of it first, then the object it ran into; both see the same event.
            EXPECT_EQ(mover->getId(), journal[0].receiver) << name;
            EXPECT_EQ(other->getId(), journal[1].receiver) << name;
            for (const Received &r : journal) {
                EXPECT_EQ(zk::COLLISION_EVENT, r.type);
                EXPECT_EQ(mover->getId(), r.object1);
                EXPECT_EQ(other->getId(), r.object2);
                // The event carries the position asked for, not the mover's old one at (10,10),
                // even when the move is refused.
                EXPECT_EQ(zk::Vector(11, 10), r.position);
            }
        } else {
            EXPECT_TRUE(journal.empty()) << name;
        }
        // Both objects must leave the world before the next case, or they would stand in the way
        // at (11,10) and add events of their own.
        world().markForDelete(mover);
        world().markForDelete(other);
        world().update();
    }
}

TEST_F(MoveObjectTest, EveryColliderIsToldInSetOrderEvenAfterTheMoveIsRefused) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    Probe *wall = new Probe(zk::Vector(11, 10));
    // At the target the mover covers y from 9.5 to 10.49 and this box starts at y 10, so they
    // overlap. The wall alone refuses the move, yet the soft object is still told, after the wall.
    Probe *soft = new Probe(zk::Vector(11, 10.5f));
    soft->setSolidness(zk::SOFT);
    EXPECT_EQ(-1, world().moveObject(mover, zk::Vector(11, 10)));
    std::vector<int> receivers;
    for (const Received &r : Probe::journal()) receivers.push_back(r.receiver);
    EXPECT_EQ((std::vector<int>{mover->getId(), wall->getId(), mover->getId(), soft->getId()}), receivers);
}

TEST_F(MoveObjectTest, HandlersDecideWithTheSolidnessTheyLeave) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    // Starts out HARD and would block. It turns SPECTRAL while handling the event, and the move
    // succeeds because solidness is judged after the handlers have run.
    new Yielding(zk::Vector(11, 10));
    EXPECT_EQ(0, world().moveObject(mover, zk::Vector(11, 10)));
}

TEST_F(MoveObjectTest, CollisionsLeaveOutTheMoverInactiveAndSpectralObjects) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    // The four objects made from here on overlap the mover at (10,10), so position cannot be what
    // leaves any of them out.
    Probe *hard = new Probe(zk::Vector(10.5f, 10));
    Probe *parked = new Probe(zk::Vector(10.5f, 10));
    parked->setActive(false);
    Probe *ghost = new Probe(zk::Vector(10.5f, 10));
    ghost->setSolidness(zk::SPECTRAL);
    Probe *soft = new Probe(zk::Vector(10, 10.5f));
    soft->setSolidness(zk::SOFT);
    EXPECT_EQ((std::vector<int>{hard->getId(), soft->getId()}),
              ids(world().getCollisions(mover, zk::Vector(10, 10))));
    // The mover's own solidness plays no part in the query.
    mover->setSolidness(zk::SPECTRAL);
    EXPECT_EQ(2, world().getCollisions(mover, zk::Vector(10, 10)).getCount());
}

TEST_F(MoveObjectTest, TouchingEdgesCollide) {
    Probe *a = new Probe(zk::Vector(10, 10));
    Probe *b = new Probe(zk::Vector(11, 10));
    // The first box ends at x 10.49 and the second begins at 10.5, a gap of 0.01. With boxes 1
    // wide, set next, both edges lie at 10.5, and a shared edge counts as a collision.
    EXPECT_TRUE(world().getCollisions(a, a->getPosition()).isEmpty());
    a->setBox(zk::Box(zk::Vector(-0.5f, -0.5f), 1, 1));
    b->setBox(zk::Box(zk::Vector(-0.5f, -0.5f), 1, 1));
    EXPECT_EQ(std::vector<int>{b->getId()}, ids(world().getCollisions(a, a->getPosition())));
}

// A HARD mover with avoid_collisions heading down-right onto a long wall below slides along it.
TEST_F(MoveObjectTest, AvoidingMoverSlidesAlongAHardSide) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    mover->setAvoidCollisions(true);
    mover->setDirection(zk::Vector(1, 1));
    mover->setSpeed(1);
    Probe *wall = new Probe(zk::Vector(11, 11));
    // The wall reaches from x 6 to 16 and from y 10.5 to 11.49, so the mover meets its long upper
    // side and not a corner.
    wall->setBox(zk::Box(zk::Vector(-5, -0.5f), 10, 0.99f));
    EXPECT_EQ(zk::Vector(0, -1), zk::getNormal(mover, wall));

    EXPECT_EQ(0, world().moveObject(mover, zk::Vector(11, 11)));
    // The slide goes across the normal (0,-1) for one step at speed 1, from (10,10) to (11,10). A
    // slide sends no collision events.
    EXPECT_EQ(zk::Vector(11, 10), mover->getPosition());
    EXPECT_TRUE(Probe::journal().empty());
    // Its own direction is kept.
    EXPECT_EQ(zk::Vector(1, 1), mover->getDirection());
}

TEST_F(MoveObjectTest, SlideOntoAnotherHardObjectIsADoubleCollision) {
    zk::LogManager::getInstance().setLogLevel(5);
    Probe *mover = new Probe(zk::Vector(10, 10));
    mover->setAvoidCollisions(true);
    mover->setDirection(zk::Vector(1, 1));
    mover->setSpeed(1);
    Probe *wall = new Probe(zk::Vector(11, 11));
    wall->setBox(zk::Box(zk::Vector(-5, -0.5f), 10, 0.99f));
    // Covers x from 11 to 11.99, which the mover at (11,10) would overlap up to 11.49. It touches
    // neither the starting place nor the first target at (11,11), so only the slide runs into it.
    new Probe(zk::Vector(11.5f, 10));  // where the slide would end

    EXPECT_EQ(-1, world().moveObject(mover, zk::Vector(11, 11)));
    EXPECT_EQ(zk::Vector(10, 10), mover->getPosition());
    EXPECT_TRUE(Probe::journal().empty());
    EXPECT_TRUE(
        wasLogged("WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move."));
}

TEST_F(MoveObjectTest, CornerNormalTurnsTheSlideAcross) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    mover->setAvoidCollisions(true);
    mover->setDirection(zk::Vector(1, 1));
    mover->setSpeed(1);
    Probe *block = new Probe(zk::Vector(11, 11));
    EXPECT_EQ(zk::Vector(-1, -1), zk::getNormal(mover, block));
    EXPECT_EQ(0, world().moveObject(mover, zk::Vector(11, 11)));
    // Across the normal (-1,-1) the slide runs along (-1,1), scaled to length 1: about 0.707 on
    // each axis, ending near (9.29, 10.71). The mover thus goes back in x.
    float h = 1 / std::sqrt(2.0f);
    EXPECT_FLOAT_EQ(10 - h, mover->getPosition().getX());
    EXPECT_FLOAT_EQ(10 + h, mover->getPosition().getY());
}

TEST_F(MoveObjectTest, SoftObstaclesAreNotSlidAlong) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    mover->setAvoidCollisions(true);
    // Without no_soft the SOFT object would let the mover through, and there would be no refusal
    // to test. The two journal entries show an ordinary collision, as a slide would leave none.
    mover->setNoSoft(true);
    mover->setVelocity(zk::Vector(1, 0));
    Probe *soft = new Probe(zk::Vector(11, 10));
    soft->setSolidness(zk::SOFT);
    EXPECT_EQ(-1, world().moveObject(mover, zk::Vector(11, 10)));
    EXPECT_EQ(2u, Probe::journal().size());
}

TEST_F(MoveObjectTest, LeavingTheBoundarySendsOneOutEvent) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 20, 20));
    Probe *p = new Probe(zk::Vector(10, 10));
    p->setSolidness(zk::SPECTRAL);
    struct Step {
        zk::Vector to;
        bool out;
    };
    // The order matters, as each step starts where the last one ended and only going from inside
    // to outside is reported. At x 20.2 the box spans 19.7 to 20.69 and still meets the boundary's
    // edge at 20; at 25 it starts at 24.5 and is out.
    const std::vector<Step> steps = {
        {zk::Vector(20.2f, 10), false},  // partly outside still counts as inside
        {zk::Vector(25, 10), true},      // wholly outside: the crossing is reported
        {zk::Vector(30, 10), false},     // further out: nothing more
        {zk::Vector(10, 10), false},     // back in: nothing
        {zk::Vector(-5, -5), true},
    };
    for (const Step &s : steps) {
        Probe::resetJournals();
        EXPECT_EQ(0, world().moveObject(p, s.to));
        EXPECT_EQ(s.out ? std::vector<std::string>{zk::OUT_EVENT} : std::vector<std::string>{},
                  receivedTypes())
            << s.to.toString();
    }
}

TEST_F(MoveObjectTest, NullMoverIsRefused) {
    EXPECT_EQ(-1, world().moveObject(nullptr, zk::Vector(1, 1)));
    EXPECT_TRUE(wasLogged("WorldManager::moveObject(): Error! null object."));
}

TEST_F(MoveObjectTest, UpdateMovesByVelocityWithCollisions) {
    Probe *mover = new Probe(zk::Vector(10, 10));
    mover->setVelocity(zk::Vector(1, 0));
    new Probe(zk::Vector(12, 10));
    world().update();
    EXPECT_EQ(zk::Vector(11, 10), mover->getPosition());
    world().update();  // (12,10) is taken
    EXPECT_EQ(zk::Vector(11, 10), mover->getPosition());
    // Both entries come from the second update. After the first, the mover ends at x 11.49, just
    // short of the other box at 11.5.
    EXPECT_EQ(2u, Probe::journal().size());
}
