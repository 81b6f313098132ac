/*
 * Checks the world manager through what a game can observe: return codes, log text, positions, the
 * view box, and the ids that Probe records when objects are drawn or destroyed. The tests begin
 * with the world from WorldTest already running, build probes that join it by being constructed,
 * then drive it with update, draw or shutDown. Probes made with new belong to the world, which
 * deletes them at the end of a step or at shutdown, so ids needed afterwards are saved beforehand.
 * Three small Probe subclasses make hidden steps visible: calls to move, births during a step, and
 * the position at death.
 */
#include "WorldManager.h"

#include "WorldFixture.h"

using zktest::ids;
using zktest::Probe;
using zktest::WorldTest;

namespace {

class WorldManagerTest : public WorldTest {};

// Counts the calls of setPosition, so a test sees whether the world tried to move it.
class MoveCounter : public Probe {
  public:
    int moves = 0;
    // Forwards to Probe after counting, so the object really moves and position checks on it still
    // hold.
    int setPosition(zk::Vector new_position) override {
        moves++;
        return Probe::setPosition(new_position);
    }
};

// From its first collision on, marks a victim for deletion and builds a new moving object.
class Spawner : public Probe {
  public:
    zk::Object *p_victim = nullptr;
    // Doubles as the flag that the first collision has been handled; null means not yet.
    zk::Object *p_child = nullptr;
    using Probe::Probe;
    int eventHandler(const zk::Event *p_event) override {
        Probe::eventHandler(p_event);
        // The p_child check matters because the spawner can still overlap the wall in the next
        // step; a second pass would mark a victim that has already been deleted.
        if (p_event->getType() == zk::COLLISION_EVENT && !p_child) {
            zk::WorldManager::getInstance().markForDelete(p_victim);
            // (50,50) is far from the other objects, so the child's own moves meet nothing.
            p_child = new Probe(zk::Vector(50, 50));
            p_child->setVelocity(zk::Vector(1, 0));
        }
        return 1;
    }
};

// Remembers where it was when it was destroyed.
class LastWords : public Probe {
  public:
    // Static, because the value has to be read after the object itself is gone. It keeps the
    // position of the latest LastWords destroyed.
    static zk::Vector &last() {
        static zk::Vector position;
        return position;
    }
    using Probe::Probe;
    // The Probe and Object parts are still alive while this body runs, so getPosition gives the
    // final position.
    ~LastWords() override { last() = getPosition(); }
};

}  // namespace

TEST_F(WorldManagerTest, SecondStartUpSaysSoAndKeepsTheWorld) {
    Probe *p = new Probe;
    world().setBoundary(zk::Box(zk::Vector(0, 0), 10, 10));
    // A repeated start counts as success and must not reset anything: the boundary and the probe
    // set up above have to survive it.
    EXPECT_EQ(0, world().startUp());
    EXPECT_TRUE(wasLogged("WorldManager::startup(): already started."));
    EXPECT_EQ(zk::Box(zk::Vector(0, 0), 10, 10), world().getBoundary());
    EXPECT_EQ(p, world().objectWithId(p->getId()));
}

TEST_F(WorldManagerTest, StartAndStopAreLoggedAtLevelFive) {
    // The fixture's world is already running, so it is stopped first; otherwise startUp would only
    // report that it had started before.
    world().shutDown();
    zk::LogManager::getInstance().setLogLevel(5);
    ASSERT_EQ(0, world().startUp());
    EXPECT_EQ(zk::Box(), world().getBoundary());
    EXPECT_EQ(zk::Box(), world().getView());
    EXPECT_EQ(zk::Vector(), world().getViewSlack());
    world().shutDown();
    EXPECT_TRUE(wasLogged("WorldManager::startUp(): successfully started."));
    EXPECT_TRUE(wasLogged("WorldManager::shutDown(): Successfully stopped."));
}

TEST_F(WorldManagerTest, ShutDownDeletesActiveAndInactiveObjects) {
    Probe *a = new Probe;
    Probe *b = new Probe;
    b->setActive(false);
    std::vector<int> expected{a->getId(), b->getId()};
    // a is now both an active object and on the deletions list. Its id appears once in the
    // expected list, so shutDown must not delete it a second time.
    world().markForDelete(a);
    world().shutDown();
    EXPECT_EQ(expected, Probe::destroyed());
}

TEST_F(WorldManagerTest, EventTypesDeliveredElsewhereAreInvalid) {
    struct Case {
        std::string type;
        bool valid;
        std::string message;
    };
    const std::vector<Case> cases = {
        {zk::KEYBOARD_EVENT, false, "WorldManager::isValid(): WorldManager does not handle zk-keyboard"},
        {zk::MOUSE_EVENT, false, "WorldManager::isValid(): WorldManager does not handle zk-mouse"},
        {zk::STEP_EVENT, false, "WorldManager::isValid(): WorldManager does not handle zk-step"},
        {zk::OUT_EVENT, false, "WorldManager::isValid(): Event zk-out handled automatically."},
        {zk::COLLISION_EVENT, false, "WorldManager::isValid(): Event zk-collision handled automatically."},
        {zk::VIEW_EVENT, true, ""},
        {"enemy-died", true, ""},
    };
    // The automatic ones are said at level 2: games ask for them without harm.
    zk::LogManager::getInstance().setLogLevel(2);
    for (const Case &c : cases) {
        EXPECT_EQ(c.valid, world().isValid(c.type)) << c.type;
        // An empty message means only the return value is checked for that type.
        if (!c.message.empty()) {
            EXPECT_TRUE(wasLogged(c.message)) << c.type;
        }
    }
}

TEST_F(WorldManagerTest, MarkedTwiceIsDeletedOnce) {
    Probe *p = new Probe;
    // Saved now because p can't be asked for its id once update has deleted it.
    int id = p->getId();
    EXPECT_EQ(0, world().markForDelete(p));
    EXPECT_EQ(0, world().markForDelete(p));
    world().update();
    EXPECT_EQ(std::vector<int>{id}, Probe::destroyed());
    EXPECT_EQ(nullptr, world().objectWithId(id));
}

TEST_F(WorldManagerTest, MarkingAListMarksEachAndReportsFailures) {
    Probe *a = new Probe;
    Probe *b = new Probe;
    std::vector<int> expected{a->getId(), b->getId()};
    zk::ObjectList list;
    list.insert(a);
    list.insert(b);
    EXPECT_EQ(0, world().markForDelete(list));
    // A null object is refused with -1, and the two marks made before it stay in force, as the
    // update below shows.
    EXPECT_EQ(-1, world().markForDelete(nullptr));
    EXPECT_TRUE(wasLogged("WorldManager::markForDelete(): Error! unable to add Object " +
                          zktest::pointerText(nullptr) + " to deletions list"));
    world().update();
    EXPECT_EQ(expected, Probe::destroyed());
}

// The spawner collides in step 1 and marks an object that comes later in the step: that object still
// moves in step 1 and is deleted only after everyone moved; the spawner's child, born in step 1,
// first moves in step 2.
TEST_F(WorldManagerTest, StepOrderOfMovesBirthsAndDeletions) {
    // Boxes reach about half a unit each way from the position. The spawner at 10 ends just short
    // of the wall, which begins at 11; moved to 11 it overlaps, so the collision comes in step 1.
    Probe *wall = new Probe(zk::Vector(11.5f, 10));
    wall->setSolidness(zk::SOFT);
    Spawner *spawner = new Spawner(zk::Vector(10, 10));
    spawner->setVelocity(zk::Vector(1, 0));
    // Built after the spawner, so its turn to move comes after it has been marked.
    LastWords *victim = new LastWords(zk::Vector(20, 20));
    victim->setVelocity(zk::Vector(0, 1));
    spawner->p_victim = victim;
    int victim_id = victim->getId();

    world().update();
    EXPECT_EQ(zk::Vector(11, 10), spawner->getPosition());  // a HARD mover passes a SOFT wall
    EXPECT_EQ(std::vector<int>{victim_id}, Probe::destroyed());
    // 21 rather than 20 shows that the victim made its move before its destructor ran.
    EXPECT_EQ(zk::Vector(20, 21), LastWords::last());
    ASSERT_NE(nullptr, spawner->p_child);
    EXPECT_EQ(zk::Vector(50, 50), spawner->p_child->getPosition());
    world().update();
    EXPECT_EQ(zk::Vector(51, 50), spawner->p_child->getPosition());
}

TEST_F(WorldManagerTest, StillObjectIsNotMovedButAccelerates) {
    MoveCounter *p = new MoveCounter;
    // Taken as a baseline, so only calls made during update count.
    int moves_after_building = p->moves;
    world().update();
    EXPECT_EQ(moves_after_building, p->moves);

    p->setAcceleration(zk::Vector(0, 1));
    zk::Vector start = p->getPosition();
    // Position advances with the velocity held before the step, and acceleration is added
    // afterwards. This step therefore only raises the velocity from (0,0) to (0,1); the next one
    // moves the object by 1.
    world().update();
    EXPECT_EQ(start, p->getPosition());
    EXPECT_EQ(zk::Vector(0, 1), p->getVelocity());
    world().update();
    EXPECT_EQ(start + zk::Vector(0, 1), p->getPosition());
}

TEST_F(WorldManagerTest, InactiveObjectsDoNotMove) {
    Probe *p = new Probe(zk::Vector(5, 5));
    p->setVelocity(zk::Vector(1, 0));
    p->setActive(false);
    world().update();
    EXPECT_EQ(zk::Vector(5, 5), p->getPosition());
}

TEST_F(WorldManagerTest, QueriesById) {
    Probe *a = new Probe(zk::Vector(1, 1), "Enemy");
    Probe *b = new Probe(zk::Vector(2, 2), "Enemy");
    // Being inactive hides b from the type query and the plain list, but not from lookup by id or
    // from getAllObjects(true).
    b->setActive(false);
    EXPECT_EQ(a, world().objectWithId(a->getId()));
    EXPECT_EQ(b, world().objectWithId(b->getId()));
    EXPECT_EQ(nullptr, world().objectWithId(-7));
    EXPECT_EQ(std::vector<int>{a->getId()}, ids(world().objectsOfType("Enemy")));
    EXPECT_EQ(std::vector<int>{a->getId()}, ids(world().getAllObjects()));
    EXPECT_EQ((std::vector<int>{a->getId(), b->getId()}), ids(world().getAllObjects(true)));
}

TEST_F(WorldManagerTest, AreaQueriesFindActiveObjectsWhateverTheirSolidness) {
    Probe *at = new Probe(zk::Vector(10, 5));
    Probe *right = new Probe(zk::Vector(11, 5));
    Probe *ghost = new Probe(zk::Vector(10, 5));
    ghost->setSolidness(zk::SPECTRAL);
    ghost->setVisible(false);
    Probe *parked = new Probe(zk::Vector(10, 5));
    parked->setActive(false);
    std::vector<int> here{at->getId(), ghost->getId()};

    // right is left out because its box starts at 10.5, beyond x 10.
    EXPECT_EQ(here, ids(world().objectsAtPosition(zk::Vector(10, 5))));
    EXPECT_EQ((std::vector<int>{at->getId(), right->getId(), ghost->getId()}),
              ids(world().objectsInBox(zk::Box(zk::Vector(9, 4), 2, 2))));
    // The circle must take in a corner of the box: (11.49,4.5) is 0.58 from (11.2,5), while the
    // nearest corner of the box at 10 is 0.87 away.
    EXPECT_EQ(std::vector<int>{right->getId()},
              ids(world().objectsInCircle(zk::Circle(zk::Vector(11.2f, 5), 0.6f))));
    EXPECT_EQ((std::vector<int>{at->getId(), right->getId(), ghost->getId()}),
              ids(world().objectsInCircle(zk::Circle(zk::Vector(10.5f, 5), 1))));
    // The line at x 11 crosses right's box, from 10.5 to 11.49, and passes the boxes at 10, which
    // end at 10.49.
    EXPECT_EQ(std::vector<int>{right->getId()},
              ids(world().objectsOnLine(zk::Line(zk::Vector(11, 0), zk::Vector(11, 9)))));
    // A segment wholly inside a box finds it too.
    EXPECT_EQ(std::vector<int>{right->getId()},
              ids(world().objectsOnLine(zk::Line(zk::Vector(10.9f, 5), zk::Vector(11.1f, 5)))));
}

TEST_F(WorldManagerTest, ViewPositionIsClampedToTheBoundary) {
    struct Case {
        zk::Box boundary;
        zk::Vector centre;
        zk::Vector corner;
    };
    const zk::Box big(zk::Vector(0, 0), 200, 100);
    // The corner is the centre minus half the view, (40,12), then clamped to 0..120 in x and 0..76
    // in y for the big boundary. Centre (150,90) gives (110,78), clamped to (110,76). In the last
    // case the boundary is smaller than the view, and the corner stays at the boundary's own
    // corner.
    const std::vector<Case> cases = {
        {big, zk::Vector(5, 5), zk::Vector(0, 0)},
        {big, zk::Vector(150, 90), zk::Vector(110, 76)},
        {big, zk::Vector(100, 50), zk::Vector(60, 38)},
        {big, zk::Vector(500, -30), zk::Vector(120, 0)},
        {zk::Box(zk::Vector(0, 0), 40, 10), zk::Vector(20, 5), zk::Vector(0, 0)},
    };
    for (const Case &c : cases) {
        world().setBoundary(c.boundary);
        // Starts at (3,3), a corner that no case expects, so a view left unmoved can't pass.
        world().setView(zk::Box(zk::Vector(3, 3), 80, 24));
        world().setViewPosition(c.centre);
        EXPECT_EQ(zk::Box(c.corner, 80, 24), world().getView()) << c.centre.toString();
    }
}

TEST_F(WorldManagerTest, FollowedObjectMovesTheViewBeyondTheSlack) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 200, 100));
    world().setView(zk::Box(zk::Vector(0, 0), 80, 24));
    // Slack is a fraction of the view size: 0.5 of 80 by 24 gives a zone of 40 by 12 around the
    // view's centre.
    world().setViewSlack(zk::Vector(0.5f, 0.5f));
    Probe *hero = new Probe(zk::Vector(40, 12));
    ASSERT_EQ(0, world().setViewFollowing(hero));
    EXPECT_EQ(zk::Vector(0, 0), world().getView().getCorner());

    // The dead zone runs from x 20 to 60: the edge itself does not move the view.
    EXPECT_EQ(0, world().moveObject(hero, zk::Vector(60, 12)));
    EXPECT_EQ(zk::Vector(0, 0), world().getView().getCorner());
    EXPECT_EQ(0, world().moveObject(hero, zk::Vector(61, 12)));
    EXPECT_EQ(zk::Vector(1, 0), world().getView().getCorner());
    // The zone's lower edge is at y 18, so 20 pushes the view down by 2. In x the zone has already
    // shifted to 21..61, so 61 is on its edge and adds nothing.
    EXPECT_EQ(0, world().moveObject(hero, zk::Vector(61, 20)));
    EXPECT_EQ(zk::Vector(1, 2), world().getView().getCorner());

    // Slack 0 keeps the object in the centre.
    world().setViewSlack(zk::Vector(0, 0));
    EXPECT_EQ(0, world().moveObject(hero, zk::Vector(100, 50)));
    EXPECT_EQ(zk::Vector(60, 38), world().getView().getCorner());

    // Another object's moves leave the view alone.
    Probe *other = new Probe(zk::Vector(5, 5));
    // Were this object followed, the view would end at (120,76).
    world().moveObject(other, zk::Vector(190, 90));
    EXPECT_EQ(zk::Vector(60, 38), world().getView().getCorner());
}

TEST_F(WorldManagerTest, SlackOutOfRangeIsKeptWithAWarning) {
    world().setViewSlack(zk::Vector(2, 0));
    // The value is stored as given, not clamped to 1.
    EXPECT_EQ(zk::Vector(2, 0), world().getViewSlack());
    EXPECT_TRUE(wasLogged("WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]"));
}

TEST_F(WorldManagerTest, FollowingNeedsAnObjectOfTheWorld) {
    Probe *hero = new Probe;
    Probe *parked = new Probe;
    parked->setActive(false);
    // An inactive object still belongs to the world, so it can be followed.
    EXPECT_EQ(0, world().setViewFollowing(parked));
    EXPECT_EQ(parked, world().getViewFollowing());
    EXPECT_EQ(0, world().setViewFollowing(hero));
    // Null is a valid request that stops following, not an error.
    EXPECT_EQ(0, world().setViewFollowing(nullptr));
    EXPECT_EQ(nullptr, world().getViewFollowing());

    world().shutDown();
    // On the stack, so the world must never own it; construction while stopped keeps it out of the
    // world's lists.
    Probe outsider;  // built while the world is stopped
    ASSERT_EQ(0, world().startUp());
    EXPECT_EQ(-1, world().setViewFollowing(&outsider));
    EXPECT_EQ(nullptr, world().getViewFollowing());
}

TEST_F(WorldManagerTest, DestroyedFollowedObjectIsForgotten) {
    Probe *hero = new Probe;
    ASSERT_EQ(0, world().setViewFollowing(hero));
    world().markForDelete(hero);
    // Marking alone deletes nothing; the object goes, and the view lets go of it, in this update.
    world().update();
    EXPECT_EQ(nullptr, world().getViewFollowing());
    EXPECT_EQ(-1, world().setViewFollowing(hero));
}

TEST_F(WorldManagerTest, DrawsVisibleObjectsInTheViewByAltitude) {
    world().setView(zk::Box(zk::Vector(0, 0), 80, 24));
    Probe *top = new Probe(zk::Vector(5, 5));
    top->setAltitude(4);
    Probe *bottom = new Probe(zk::Vector(6, 5));
    bottom->setAltitude(0);
    Probe *middle = new Probe(zk::Vector(7, 5));
    Probe *middle2 = new Probe(zk::Vector(79.6f, 23.6f));  // box reaches into the view's last cell
    Probe *outside = new Probe(zk::Vector(100, 5));
    Probe *hidden = new Probe(zk::Vector(8, 5));
    hidden->setVisible(false);
    Probe *parked = new Probe(zk::Vector(9, 5));
    parked->setActive(false);
    (void)outside;

    world().draw();
    // Low altitudes come first so that higher ones are painted over them. The two middle probes
    // share an altitude and keep the order in which they were built.
    EXPECT_EQ((std::vector<int>{bottom->getId(), middle->getId(), middle2->getId(), top->getId()}),
              Probe::drawn());
}

TEST_F(WorldManagerTest, WorldAndViewCoordinates) {
    world().setView(zk::Box(zk::Vector(10, 4), 80, 24));
    // The view's corner (10,4) is subtracted on the way to the view, and added on the way back.
    EXPECT_EQ(zk::Vector(2, 1), zk::worldToView(zk::Vector(12, 5)));
    EXPECT_EQ(zk::Vector(12, 5), zk::viewToWorld(zk::Vector(2, 1)));
}

TEST_F(WorldManagerTest, ObjectsBuiltByDestructorsDuringShutDownStayOutside) {
    // Builds a stack-free orphan when destroyed; the world is already stopped then.
    struct Parent : Probe {
        // Points at the test's own variable, which outlives the Parent that fills it in.
        zk::Object **p_orphan;
        explicit Parent(zk::Object **p_slot) : p_orphan(p_slot) {}
        ~Parent() override { *p_orphan = new zk::Object; }
    };
    zk::Object *orphan = nullptr;
    new Parent(&orphan);
    // Set before the shutdown, since the message is logged while the Parent is being destroyed.
    zk::LogManager::getInstance().setLogLevel(2);
    world().shutDown();
    ASSERT_NE(nullptr, orphan);
    EXPECT_TRUE(wasLogged("                              because WorldManager not started."));
    ASSERT_EQ(0, world().startUp());
    // Inactive objects are counted too, so the orphan is in neither list after the restart.
    EXPECT_EQ(0, world().getAllObjects(true).getCount());
    // The world never took this object in, so the test has to free it.
    delete orphan;
}
