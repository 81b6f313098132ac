// Handlers and destructors that delete objects, by marking them or outright, in the middle of a move,
// a world step, a dispatch, a draw or a shut-down. The sanitizer build turns any touch of a freed
// object here into a failure.

#include "WorldManager.h"

#include "WorldFixture.h"

#include <functional>

using zktest::Probe;
using zktest::Received;
using zktest::WorldTest;

namespace {

class HandlerDeletionTest : public WorldTest {
  protected:
    static std::vector<int> receivers() {
        std::vector<int> result;
        for (const Received &r : Probe::journal()) result.push_back(r.receiver);
        return result;
    }
};

// A probe whose event handler, draw and destructor run whatever the test gives them.
class Actor : public Probe {
  public:
    std::function<void(const zk::Event *)> on_event;
    std::function<void()> on_draw;
    std::function<void()> on_destroy;

    explicit Actor(zk::Vector where = zk::Vector(1, 1)) : Probe(where) {}
    ~Actor() override {
        if (on_destroy) on_destroy();
    }
    int eventHandler(const zk::Event *p_event) override {
        Probe::eventHandler(p_event);
        // The hook may delete this very object: nothing of it is touched afterwards.
        if (on_event) {
            auto hook = on_event;
            hook(p_event);
        }
        return 1;
    }
    int draw() override {
        Probe::draw();
        if (on_draw) {
            auto hook = on_draw;
            hook();
        }
        return 0;
    }
};

}  // namespace

TEST_F(HandlerDeletionTest, CollisionHandlersMarkingObjectsDeleteThemAfterTheStep) {
    Actor *a = new Actor(zk::Vector(10, 10));
    a->setVelocity(zk::Vector(1, 0));
    Actor *b = new Actor(zk::Vector(11.5f, 10));
    Actor *c = new Actor(zk::Vector(13, 10));
    c->setVelocity(zk::Vector(-1, 0));
    int a_id = a->getId(), b_id = b->getId(), c_id = c->getId();
    a->on_event = [a, b](const zk::Event *) {
        zk::WorldManager::getInstance().markForDelete(a);
        zk::WorldManager::getInstance().markForDelete(b);
    };
    world().update();
    // b was still there for c to run into, and everyone marked went once.
    EXPECT_EQ((std::vector<int>{a_id, b_id, c_id, b_id}), receivers());
    EXPECT_EQ((std::vector<int>{a_id, b_id}), Probe::destroyed());
    EXPECT_EQ(c, world().objectWithId(c_id));
}

TEST_F(HandlerDeletionTest, MoverHandlerDeletingAColliderOutright) {
    Actor *mover = new Actor(zk::Vector(10, 10));
    Actor *hard = new Actor(zk::Vector(11, 10));
    Actor *soft = new Actor(zk::Vector(11, 10.5f));
    soft->setSolidness(zk::SOFT);
    int mover_id = mover->getId(), hard_id = hard->getId(), soft_id = soft->getId();
    mover->on_event = [mover, hard](const zk::Event *p_event) {
        auto p_c = static_cast<const zk::EventCollision *>(p_event);
        if (p_c->getObject2() == hard) {
            mover->on_event = nullptr;
            delete hard;
        }
    };
    // The deleted wall neither hears of the collision nor blocks; the soft object still does both.
    EXPECT_EQ(0, world().moveObject(mover, zk::Vector(11, 10)));
    EXPECT_EQ((std::vector<int>{mover_id, mover_id, soft_id}), receivers());
    EXPECT_EQ(std::vector<int>{hard_id}, Probe::destroyed());
    EXPECT_EQ(zk::Vector(11, 10), mover->getPosition());
}

TEST_F(HandlerDeletionTest, ColliderDeletingTheMoverOutrightDuringAStep) {
    Actor *mover = new Actor(zk::Vector(10, 10));
    mover->setVelocity(zk::Vector(1, 0));
    mover->setAcceleration(zk::Vector(1, 0));
    Actor *wall = new Actor(zk::Vector(11, 10));
    Actor *later = new Actor(zk::Vector(11, 10.6f));  // also in the mover's way
    Actor *walker = new Actor(zk::Vector(30, 30));
    walker->setVelocity(zk::Vector(0, 1));
    int mover_id = mover->getId(), wall_id = wall->getId();
    wall->on_event = [mover, wall](const zk::Event *) {
        wall->on_event = nullptr;
        delete mover;
    };
    world().update();
    // The move stopped at once: no event for the second obstacle, no acceleration, no deletion twice.
    EXPECT_EQ((std::vector<int>{mover_id, wall_id}), receivers());
    EXPECT_EQ(std::vector<int>{mover_id}, Probe::destroyed());
    EXPECT_EQ(zk::Vector(30, 31), walker->getPosition());
    EXPECT_EQ(zk::Vector(11, 10.6f), later->getPosition());
}

TEST_F(HandlerDeletionTest, ObjectDeletedOutrightBeforeItsTurnIsSkipped) {
    Actor *first = new Actor(zk::Vector(10, 10));
    first->setVelocity(zk::Vector(1, 0));
    Actor *wall = new Actor(zk::Vector(11, 10));
    Actor *second = new Actor(zk::Vector(40, 40));
    second->setVelocity(zk::Vector(1, 0));
    first->on_event = [first, second](const zk::Event *) {
        first->on_event = nullptr;
        delete second;
    };
    (void)wall;
    world().update();
    EXPECT_EQ(1u, Probe::destroyed().size());
}

TEST_F(HandlerDeletionTest, DispatchSkipsListenersDestroyedByEarlierHandlers) {
    Actor *first = new Actor;
    Actor *second = new Actor;
    Actor *third = new Actor;
    for (Actor *a : {first, second, third}) ASSERT_EQ(0, a->registerInterest("alarm"));
    int first_id = first->getId(), third_id = third->getId();
    first->on_event = [first, second](const zk::Event *) {
        first->on_event = nullptr;
        delete second;
        delete first;
    };
    zk::Event alarm;
    alarm.setType("alarm");
    EXPECT_EQ(2, world().onEvent(&alarm));
    EXPECT_EQ((std::vector<int>{first_id, third_id}), receivers());
}

TEST_F(HandlerDeletionTest, MarkedObjectDeletedOutrightIsNotDeletedAgain) {
    Actor *a = new Actor;
    Actor *b = new Actor;
    world().markForDelete(a);
    world().markForDelete(b);
    int b_id = b->getId();
    delete a;
    world().update();
    EXPECT_EQ(2u, Probe::destroyed().size());
    EXPECT_EQ(b_id, Probe::destroyed().back());
}

TEST_F(HandlerDeletionTest, DestructorsMarkingAndDeletingOthersDuringDeletion) {
    Actor *parent = new Actor;
    Actor *child = new Actor;
    Actor *sibling = new Actor;
    Actor *late = new Actor;
    int parent_id = parent->getId(), child_id = child->getId(), sibling_id = sibling->getId(),
        late_id = late->getId();
    // The parent takes its marked child with it outright, and marks a late object, which must go in
    // the same step; the sibling then marks the already-deleted parent again.
    parent->on_destroy = [child, late]() {
        delete child;
        zk::WorldManager::getInstance().markForDelete(late);
    };
    sibling->on_destroy = [parent]() { zk::WorldManager::getInstance().markForDelete(parent); };
    world().markForDelete(parent);
    world().markForDelete(child);
    world().markForDelete(sibling);
    world().update();
    EXPECT_EQ((std::vector<int>{child_id, parent_id, sibling_id, late_id}), Probe::destroyed());
    EXPECT_EQ(0, world().getAllObjects(true).getCount());
    world().update();
    EXPECT_EQ(4u, Probe::destroyed().size());
}

TEST_F(HandlerDeletionTest, DrawSkipsObjectsDestroyedByAnEarlierDraw) {
    world().setView(zk::Box(zk::Vector(0, 0), 80, 24));
    Actor *first = new Actor(zk::Vector(5, 5));
    Actor *second = new Actor(zk::Vector(6, 5));  // same altitude: already in the list being drawn
    int first_id = first->getId();
    first->on_draw = [first, second]() {
        first->on_draw = nullptr;
        delete second;
    };
    world().draw();
    EXPECT_EQ(std::vector<int>{first_id}, Probe::drawn());
}

TEST_F(HandlerDeletionTest, ShutDownWithDestructorsDeletingNeighbours) {
    Actor *a = new Actor;
    Actor *b = new Actor;
    Actor *c = new Actor;
    c->setActive(false);
    a->on_destroy = [b, c]() {
        delete b;
        delete c;
    };
    world().shutDown();
    EXPECT_EQ(3u, Probe::destroyed().size());
}
