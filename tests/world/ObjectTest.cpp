/*
 * Checks what an Object reports and remembers: its id, defaults, movement, change flags, altitude
 * and solidness limits, and event registrations. The tests build objects in the world that
 * WorldTest provides, call setters on them, and compare getters, return codes, log lines and the
 * scene graph's sets. Event tests hand an event straight to a manager's onEvent(), whose return
 * value is the number of deliveries. Where a test raises the log level, it does so before the call
 * whose message it expects. The last test stops and restarts the world around one object, so its
 * order of calls matters.
 */
#include "Object.h"

#include "GameManager.h"
#include "WorldFixture.h"

#include <algorithm>  // std::find
#include <functional>

using zktest::Probe;
using zktest::WorldTest;

namespace {

class ObjectTest : public WorldTest {};

// Counts the step events that reach it.
class StepCounter : public zk::Object {
  public:
    int steps = 0;
    int eventHandler(const zk::Event *p_event) override {
        // Other event types leave the count alone and return 0, so steps counts step events and
        // nothing else.
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        steps++;
        return 1;
    }
};

}  // namespace

TEST_F(ObjectTest, IdsCountUpAndHandSetIdsMoveTheCounterOnlyUpwards) {
    zk::Object *a = new zk::Object;
    zk::Object *b = new zk::Object;
    // No other object may be built between these two, or the ids would not be neighbours.
    EXPECT_EQ(a->getId() + 1, b->getId());

    // Setting an id above the counter drags the counter along: if b had id 2, high would be 52 and
    // c would get 53.
    int high = b->getId() + 50;
    b->setId(high);
    EXPECT_EQ(high, b->getId());
    zk::Object *c = new zk::Object;
    EXPECT_EQ(high + 1, c->getId());

    // An id below the counter does not pull it back.
    a->setId(3);
    EXPECT_EQ(3, a->getId());
    // The counter went on from c, so d gets high + 2 even though a now holds 3.
    zk::Object *d = new zk::Object;
    EXPECT_EQ(high + 2, d->getId());
}

// Pins the state of an untouched object. Other tests depend on it when they check that a refused
// value left the old one in place, such as altitude 2 or solidness HARD.
TEST_F(ObjectTest, NewObjectHasTheDefaults) {
    zk::Object *o = new zk::Object;
    EXPECT_EQ("(Undefined)", o->getType());
    EXPECT_TRUE(o->isActive());
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(zk::HARD, o->getSolidness());
    EXPECT_TRUE(o->isSolid());
    EXPECT_EQ(2, o->getAltitude());
    EXPECT_EQ(zk::Vector(1, 1), o->getPosition());
    // The box is relative to the position and a little smaller than one cell: at (1,1) it covers
    // 0.5 to 1.49 on both axes.
    EXPECT_EQ(zk::Box(zk::Vector(-0.5f, -0.5f), 0.99f, 0.99f), o->getBox());
    EXPECT_EQ(zk::Vector(0, 0), o->getDirection());
    EXPECT_EQ(0, o->getSpeed());
    EXPECT_EQ(zk::Vector(0, 0), o->getAcceleration());
    EXPECT_FALSE(o->getNoSoft());
    EXPECT_FALSE(o->getFollowPath());
    EXPECT_FALSE(o->getAvoidCollisions());
    // A new object counts as changed in every attribute, and the flags stay up until
    // clearModified() or a serialize() call lowers them.
    EXPECT_TRUE(o->isModified());
    for (int i = 0; i < zk::ATTR_COUNT; i++)
        EXPECT_TRUE(o->isModified(static_cast<zk::ObjectAttribute>(i))) << i;
    EXPECT_EQ(std::to_string(o->getId()) + ", (Undefined), (1,1)", o->toString());
}

TEST_F(ObjectTest, ToStringShowsIdTypeAndPosition) {
    Probe *p = new Probe(zk::Vector(12, 3), "Enemy");
    EXPECT_EQ(std::to_string(p->getId()) + ", Enemy, (12,3)", p->toString());
}

// The numbers form a 3-4-5 triangle: the speed is the length 5 and the direction is (3/5, 4/5).
// The results come from a division, so they are compared with a float tolerance.
TEST_F(ObjectTest, VelocitySplitsIntoSpeedAndUnitDirection) {
    zk::Object *o = new zk::Object;
    o->setVelocity(zk::Vector(3, 4));
    EXPECT_FLOAT_EQ(5, o->getSpeed());
    EXPECT_FLOAT_EQ(0.6f, o->getDirection().getX());
    EXPECT_FLOAT_EQ(0.8f, o->getDirection().getY());
    EXPECT_FLOAT_EQ(4, o->getVelocity().getY());
    EXPECT_FLOAT_EQ(4, o->predictPosition().getX());  // (1,1) + (3,4)

    // A zero velocity has no direction to scale to length one. It must give the zero vector, not
    // the result of dividing by zero.
    o->setVelocity(zk::Vector(0, 0));
    EXPECT_EQ(0, o->getSpeed());
    EXPECT_EQ(zk::Vector(0, 0), o->getDirection());

    // A direction of any length is kept as given.
    o->setDirection(zk::Vector(2, 0));
    o->setSpeed(1.5f);
    // Velocity is direction times speed, here (2,0) x 1.5 = (3,0), so a direction longer than one
    // also lengthens the movement.
    EXPECT_EQ(zk::Vector(3, 0), o->getVelocity());
}

TEST_F(ObjectTest, AccelerationAndFacing) {
    zk::Object *o = new zk::Object;
    // The default acceleration is (0,0), so applying it must leave a resting object at rest.
    o->applyAcceleration();
    EXPECT_EQ(0, o->getSpeed());
    o->setAcceleration(zk::Vector(0, 1));
    o->applyAcceleration();
    o->applyAcceleration();
    // Each call adds the acceleration once to the velocity: (0,0), then (0,1), then (0,2).
    EXPECT_EQ(zk::Vector(0, 2), o->getVelocity());

    o->setPosition(zk::Vector(1, 1));
    // Turning changes the direction and keeps the speed. From (1,1) to (1,5) the offset is (0,4),
    // which scales to (0,1), while the speed stays at 2.
    o->faceToward(zk::Vector(1, 5));
    EXPECT_EQ(zk::Vector(0, 1), o->getDirection());
    EXPECT_FLOAT_EQ(2, o->getSpeed());
    // A target on the object's own position gives a zero offset, so the direction becomes zero as
    // well.
    o->faceToward(zk::Vector(1, 1));
    EXPECT_EQ(zk::Vector(0, 0), o->getDirection());
}

// Runs one change per case on a Probe with lowered flags, then compares every flag with the list
// for that case. A setter that raises one flag too many fails just like one that forgets its own.
TEST_F(ObjectTest, EachSetterMarksItsAttributeOnly) {
    struct Case {
        const char *name;
        std::function<void(Probe &)> change;
        // The exact flags the change must raise. An empty list means none at all, which is also
        // the rule for setDirection(), while setVelocity() raises both SPEED and DIRECTION.
        std::vector<zk::ObjectAttribute> marked;
    };
    // The changing rows use values that differ from the defaults, because a setter given the
    // current value raises nothing. The rows at the end cover such repeats and an altitude of 9,
    // which is refused for being above 4.
    const std::vector<Case> cases = {
        {"setId", [](Probe &p) { p.setId(p.getId() + 1000); }, {zk::ID}},
        {"setActive", [](Probe &p) { p.setActive(false); }, {zk::ACTIVE}},
        {"setVisible", [](Probe &p) { p.setVisible(false); }, {zk::VISIBLE}},
        {"registerInterest", [](Probe &p) { p.registerInterest("game-tick"); }, {zk::EVENTS}},
        {"setBox", [](Probe &p) { p.setBox(zk::Box(zk::Vector(0, 0), 2, 2)); }, {zk::BOX}},
        {"setPosition", [](Probe &p) { p.setPosition(zk::Vector(7, 7)); }, {zk::POSITION}},
        {"setType", [](Probe &p) { p.setType("Enemy"); }, {zk::TYPE}},
        {"setAltitude", [](Probe &p) { p.setAltitude(3); }, {zk::ALTITUDE}},
        {"setSolidness", [](Probe &p) { p.setSolidness(zk::SOFT); }, {zk::SOLIDNESS}},
        {"setNoSoft", [](Probe &p) { p.setNoSoft(true); }, {zk::NO_SOFT}},
        {"setSpeed", [](Probe &p) { p.setSpeed(2); }, {zk::SPEED}},
        {"setVelocity", [](Probe &p) { p.setVelocity(zk::Vector(1, 0)); }, {zk::SPEED, zk::DIRECTION}},
        {"setDirection", [](Probe &p) { p.setDirection(zk::Vector(1, 0)); }, {}},
        {"setAcceleration", [](Probe &p) { p.setAcceleration(zk::Vector(0, 1)); }, {zk::ACCELERATION}},
        {"setFollowPath", [](Probe &p) { p.setFollowPath(true); }, {zk::FOLLOW_PATH}},
        {"setAvoidCollisions", [](Probe &p) { p.setAvoidCollisions(true); }, {zk::AVOID_COLLISIONS}},
        // Setting what is already there changes nothing.
        {"same position", [](Probe &p) { p.setPosition(p.getPosition()); }, {}},
        {"same box", [](Probe &p) { p.setBox(p.getBox()); }, {}},
        {"same altitude", [](Probe &p) { p.setAltitude(2); }, {}},
        {"bad altitude", [](Probe &p) { p.setAltitude(9); }, {}},
    };
    for (const Case &c : cases) {
        // A fresh Probe for each case keeps the flags and values of one setter out of the next.
        Probe *p = new Probe;
        p->clearModified();
        ASSERT_FALSE(p->isModified()) << c.name;
        c.change(*p);
        for (int i = 0; i < zk::ATTR_COUNT; i++) {
            auto attribute = static_cast<zk::ObjectAttribute>(i);
            bool expected = std::find(c.marked.begin(), c.marked.end(), attribute) != c.marked.end();
            EXPECT_EQ(expected, p->isModified(attribute)) << c.name << ", attribute " << i;
        }
        // The query without an argument has to agree with the single flags: true as soon as one of
        // them is up.
        EXPECT_EQ(!c.marked.empty(), p->isModified()) << c.name;
    }
}

// The query goes through the flags in order and stops at the first one that is up. With only flag
// 6 raised it logs 0 to 5 as false and 6 as true, and it must not reach 7.
TEST_F(ObjectTest, IsModifiedTracesEachFlagUpToTheFirstSet) {
    Probe *p = new Probe;
    p->clearModified();
    p->setType("Enemy");  // TYPE is attribute 6
    zk::LogManager::getInstance().setLogLevel(20);
    EXPECT_TRUE(p->isModified());
    auto lines = logged();
    for (int i = 0; i < 6; i++)
        EXPECT_TRUE(zktest::contains(lines, "Object::isModified(): " + std::to_string(i) + " is false"));
    EXPECT_TRUE(zktest::contains(lines, "Object::isModified(): 6 is true"));
    EXPECT_FALSE(zktest::contains(lines, "Object::isModified(): 7 is false"));
}

TEST_F(ObjectTest, AltitudeOutOfRangeIsRefused) {
    zk::Object *o = new zk::Object;
    // A refused altitude returns -1, is logged and leaves the old value, on either side of the
    // range.
    EXPECT_EQ(-1, o->setAltitude(5));
    EXPECT_EQ(-1, o->setAltitude(-1));
    EXPECT_EQ(2, o->getAltitude());
    EXPECT_TRUE(wasLogged("Object::setAltitude(): Altitude 5 not in range [0,4].  Ignored."));
    EXPECT_TRUE(wasLogged("Object::setAltitude(): Altitude -1 not in range [0,4].  Ignored."));

    EXPECT_EQ(0, o->setAltitude(4));
    EXPECT_EQ(4, o->getAltitude());
    // The upper limit 4 itself is valid. The scene graph has to follow the change, so the object
    // is listed once under 4 and no longer under 2.
    EXPECT_EQ(1, zktest::occurrences(sceneGraph().visibleObjects(4), o));
    EXPECT_EQ(0, zktest::occurrences(sceneGraph().visibleObjects(2), o));
}

TEST_F(ObjectTest, UnknownSolidnessIsRefused) {
    zk::Object *o = new zk::Object;
    EXPECT_EQ(-1, o->setSolidness(3));
    EXPECT_EQ(zk::HARD, o->getSolidness());
    EXPECT_TRUE(wasLogged("Object::setSolidness(): Solidness 3 not one of HARD, SOFT or SPECTRAL."));
    // Setting the value the object already has counts as success.
    EXPECT_EQ(0, o->setSolidness(zk::HARD));
    EXPECT_EQ(0, o->setSolidness(zk::SPECTRAL));
    EXPECT_FALSE(o->isSolid());
}

TEST_F(ObjectTest, RegistrationIsCappedAndRoutedToTheDeliveringManager) {
    zk::Object *o = new zk::Object;
    // Registering the same name again is allowed, and each repeat takes up a place of its own, so
    // one name can fill the whole list.
    for (int i = 0; i < zk::MAX_OBJ_EVENTS; i++) ASSERT_EQ(0, o->registerInterest("game-tick"));
    EXPECT_EQ(-1, o->registerInterest("other"));
    EXPECT_TRUE(
        wasLogged("Object::registerInterest(): maximum (100) reached, cannot register for event 'other'"));

    // The world delivers game events to every registration, duplicates included.
    zk::Event tick;
    tick.setType("game-tick");
    EXPECT_EQ(zk::MAX_OBJ_EVENTS, world().onEvent(&tick));
    // One call withdraws a single registration, not all those of that name, so 99 of the 100
    // remain.
    EXPECT_EQ(0, o->unregisterInterest("game-tick"));
    EXPECT_EQ(zk::MAX_OBJ_EVENTS - 1, world().onEvent(&tick));
}

TEST_F(ObjectTest, CollisionAndOutEventsCannotBeRegistered) {
    zk::LogManager::getInstance().setLogLevel(2);
    zk::Object *o = new zk::Object;
    // The world sends these two by itself. A request for them is turned down with -1 and is not
    // entered in the object's list.
    EXPECT_EQ(-1, o->registerInterest(zk::COLLISION_EVENT));
    EXPECT_EQ(-1, o->registerInterest(zk::OUT_EVENT));
    EXPECT_TRUE(wasLogged("WorldManager::isValid(): Event zk-collision handled automatically."));
    // Nothing was listed, so there is nothing to withdraw.
    EXPECT_EQ(-1, o->unregisterInterest(zk::COLLISION_EVENT));
    EXPECT_TRUE(wasLogged("Object::unregisterInterest(): event 'zk-collision' not previously registered"));
}

// Unlike the game-tick event above, which the world delivers, step events come from the game
// manager. The registration therefore has to reach that manager.
TEST_F(ObjectTest, StepEventsComeFromTheGameManagerUntilDestroyed) {
    zk::GameManager &gm = zk::GameManager::getInstance();
    StepCounter *counter = new StepCounter;
    ASSERT_EQ(0, counter->registerInterest(zk::STEP_EVENT));
    zk::Event step;
    step.setType(zk::STEP_EVENT);
    EXPECT_EQ(1, gm.onEvent(&step));
    EXPECT_EQ(1, counter->steps);

    // Destruction withdraws every registration.
    delete counter;
    // A registration left behind would make the manager call a deleted object. A result of 0 shows
    // that none is left.
    EXPECT_EQ(0, gm.onEvent(&step));
}

TEST_F(ObjectTest, ObjectBuiltWhileTheWorldIsStoppedStaysOutsideIt) {
    // An object is handed to the world while it is being constructed, so the world has to be down
    // before the object is built.
    world().shutDown();
    zk::LogManager::getInstance().setLogLevel(2);
    {
        // This object lives on the stack, so it is destroyed at the end of the block, while the
        // restarted world is running and before the second shutDown().
        zk::Object outside;
        EXPECT_TRUE(wasLogged("WorldManager::insertObject(): Warning! Not adding Object " +
                              std::to_string(outside.getId())));
        EXPECT_TRUE(wasLogged("                              because WorldManager not started."));
        ASSERT_EQ(0, world().startUp());
        // Resizing must not slip it into the world behind the world manager's back.
        outside.setBox(zk::Box(zk::Vector(0, 0), 3, 3));
        EXPECT_EQ(zk::Box(zk::Vector(0, 0), 3, 3), outside.getBox());
        // Nor may any other setter file it in some sets: it would be left there when deleted.
        EXPECT_EQ(0, outside.setActive(false));
        EXPECT_FALSE(outside.isActive());
        // Going active and inactive again covers both directions. The calls succeed and change the
        // object's own state, yet none of them may file it in a set.
        EXPECT_EQ(0, outside.setActive(true));
        EXPECT_EQ(0, outside.setActive(false));
        EXPECT_EQ(0, outside.setVisible(false));
        EXPECT_EQ(0, outside.setAltitude(4));
        EXPECT_EQ(0, outside.setSolidness(zk::SOFT));
        outside.setType("Outsider");
        EXPECT_EQ(0, world().getAllObjects(true).getCount());
        EXPECT_EQ(0, world().objectsOfType("Outsider").getCount());
    }
    EXPECT_EQ(0, world().getAllObjects(true).getCount());
    world().shutDown();  // would touch the deleted object if a set still held it
}
