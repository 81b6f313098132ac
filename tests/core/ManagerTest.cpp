/*
 * Registers small listeners with a Manager subclass, sends it events, and checks return values,
 * received types and messages. registerInterest() fills a table from event type to objects, and
 * onEvent() calls the objects found under the event's type. The tests here do not start the log,
 * so its lines are captured from standard error. Managers and listeners are made afresh for each
 * test; the log level is shared, so a test that raises it sets it back to 0.
 */
#include "Manager.h"

#include "EventStep.h"
#include "LogManager.h"
#include "Object.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A manager that accepts every type except "refused".
class TestManager : public zk::Manager {
  public:
    // The type set here is the name that appears in messages, as in
    // "Manager(TestManager)::onEvent()".
    TestManager() { setType("TestManager"); }
    bool isValid(std::string event_type) const override { return event_type != "refused"; }
};

// An object that counts its events and can run an action from its handler.
class Listener : public zk::Object {
  public:
    // The type is recorded before the action runs, so changes the action makes to registrations
    // cannot hide that this call took place.
    int eventHandler(const zk::Event *p_event) override {
        received.push_back(p_event->getType());
        if (on_event) on_event();
        return 1;
    }
    std::vector<std::string> received;
    // Empty unless a test sets it; assigning nullptr empties it again, and the handler then only
    // records.
    std::function<void()> on_event;
};

zk::Event eventOfType(const std::string &type) {
    zk::Event e;
    e.setType(type);
    return e;
}

}  // namespace

class ManagerTest : public ::testing::Test {
  protected:
    // The fixture keeps ownership. Each listener has its own allocation, so the returned pointer
    // stays valid when the vector grows, and unregistering a listener does not destroy it.
    Listener *make() {
        listeners.push_back(std::make_unique<Listener>());
        return listeners.back().get();
    }
    TestManager manager;
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST(Event, DefaultsAndStepEvent) {
    zk::Event e;
    EXPECT_EQ("zk-undefined", e.getType());
    zk::EventStep s;
    EXPECT_EQ("zk-step", s.getType());
    EXPECT_EQ(0, s.getStepCount());
    zk::EventStep s7(7);
    EXPECT_EQ(7, s7.getStepCount());
    s7.setStepCount(9);
    EXPECT_EQ(9, s7.getStepCount());
}

// Registrations are not merged: the same object registered twice is called twice, and each
// unregisterInterest() takes away one of them. The results go 2, 1, 0, and a removal with nothing
// left returns -1.
TEST_F(ManagerTest, DoubleRegistrationCallsTwice) {
    Listener *a = make();
    ASSERT_EQ(0, manager.registerInterest(a, "ping"));
    ASSERT_EQ(0, manager.registerInterest(a, "ping"));
    zk::Event ping = eventOfType("ping");
    EXPECT_EQ(2, manager.onEvent(&ping));
    EXPECT_EQ(0, manager.unregisterInterest(a, "ping"));
    EXPECT_EQ(1, manager.onEvent(&ping));
    EXPECT_EQ(0, manager.unregisterInterest(a, "ping"));
    EXPECT_EQ(-1, manager.unregisterInterest(a, "ping"));
    EXPECT_EQ(0, manager.onEvent(&ping));
}

// Removing the only object of "middle" empties an entry between two others. Both neighbours must
// still be found, above all "last", which sits behind the gap.
TEST_F(ManagerTest, EmptiedEntryClosesUpTheTable) {
    Listener *a = make(), *b = make(), *c = make();
    manager.registerInterest(a, "first");
    manager.registerInterest(b, "middle");
    manager.registerInterest(c, "last");
    EXPECT_EQ(0, manager.unregisterInterest(b, "middle"));
    zk::Event last = eventOfType("last"), first = eventOfType("first"), middle = eventOfType("middle");
    EXPECT_EQ(1, manager.onEvent(&last));
    EXPECT_EQ(1, manager.onEvent(&first));
    EXPECT_EQ(0, manager.onEvent(&middle));
    EXPECT_EQ(std::vector<std::string>{"last"}, c->received);
}

// The limit of MAX_EVENTS counts event types, not objects. The refusal shows only in the return
// value, so a caller has to check for -1.
TEST_F(ManagerTest, HundredAndFirstTypeFailsSilently) {
    Listener *a = make();
    for (int i = 0; i < zk::MAX_EVENTS; i++) ASSERT_EQ(0, manager.registerInterest(a, "t" + std::to_string(i)));
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, manager.registerInterest(a, "one-too-many"));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    // A type already in the table still takes more objects.
    EXPECT_EQ(0, manager.registerInterest(make(), "t99"));
    // Freeing an entry makes room again.
    EXPECT_EQ(0, manager.unregisterInterest(a, "t0"));
    // Listener a was the only object under "t0", so removing it freed a whole entry and the type
    // refused above now fits.
    EXPECT_EQ(0, manager.registerInterest(a, "one-too-many"));
}

TEST_F(ManagerTest, InactiveObjectsAreSkippedAndNotCounted) {
    Listener *a = make(), *b = make();
    manager.registerInterest(a, "ping");
    manager.registerInterest(b, "ping");
    // An inactive object stays registered but is passed over, so the result is 1 although two
    // objects are in the entry.
    b->setActive(false);
    zk::Event ping = eventOfType("ping");
    EXPECT_EQ(1, manager.onEvent(&ping));
    EXPECT_TRUE(b->received.empty());
}

TEST_F(ManagerTest, RefusedAndUndefinedEvents) {
    Listener *a = make();
    testing::internal::CaptureStderr();
    // This message is expected without raising the log level first; the onEvent() warnings below
    // are checked at level 1.
    EXPECT_EQ(-1, manager.registerInterest(a, "refused"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Manager(TestManager)::registerInterest(): Event 'refused' not valid for this Manager\n",
              zktest::message(err));
    EXPECT_EQ(-1, manager.registerInterest(nullptr, "ping"));

    zk::LogManager::getInstance().setLogLevel(1);
    testing::internal::CaptureStderr();
    zk::Event undefined;
    // TestManager's isValid() accepts "zk-undefined", so onEvent() must turn this type away by a
    // check of its own. Both bad events return 0, where registration returns -1.
    EXPECT_EQ(0, manager.onEvent(&undefined));
    zk::Event refused = eventOfType("refused");
    EXPECT_EQ(0, manager.onEvent(&refused));
    err = testing::internal::GetCapturedStderr();
    zk::LogManager::getInstance().setLogLevel(0);
    EXPECT_NE(std::string::npos,
              err.find("Manager(TestManager)::onEvent(): Warning! Event type zk-undefined is undefined.\n"));
    EXPECT_NE(std::string::npos, err.find("Manager(TestManager)::onEvent(): Error! Event type refused not valid.\n"));
}

TEST_F(ManagerTest, HandlersMayChangeRegistrationsDuringDispatch) {
    Listener *a = make(), *b = make(), *c = make();
    Listener *late = make();
    manager.registerInterest(a, "ping");
    manager.registerInterest(b, "ping");
    manager.registerInterest(c, "ping");
    // a removes b and c and adds a newcomer: the walk goes on over the copy taken before.
    a->on_event = [&] {
        manager.unregisterInterest(b, "ping");
        manager.unregisterInterest(c, "ping");
        manager.registerInterest(late, "ping");
    };
    zk::Event ping = eventOfType("ping");
    // b and c are still called though a, running first, has unregistered them; the newcomer has to
    // wait for the next event. An object removed during a dispatch must therefore stay alive until
    // it ends.
    EXPECT_EQ(3, manager.onEvent(&ping));
    EXPECT_EQ(1u, b->received.size());
    EXPECT_EQ(1u, c->received.size());
    EXPECT_TRUE(late->received.empty());
    // Left in place, the action would register the newcomer a second time during the next
    // dispatch.
    a->on_event = nullptr;
    EXPECT_EQ(2, manager.onEvent(&ping));  // a and the newcomer
    EXPECT_EQ(1u, late->received.size());
}

// The entries start as other, ping, third. When a removes itself, "ping" disappears and "third"
// moves up; registering again puts "ping" behind it. A walk that went on over the live table could
// meet "ping" again and call a twice.
TEST_F(ManagerTest, HandlerEmptyingAndRecreatingItsEntryIsWalkedOnce) {
    Listener *a = make();
    manager.registerInterest(make(), "other");
    manager.registerInterest(a, "ping");
    manager.registerInterest(make(), "third");
    a->on_event = [&] {
        manager.unregisterInterest(a, "ping");
        manager.registerInterest(a, "ping");  // the entry comes back at the end of the table
    };
    zk::Event ping = eventOfType("ping");
    EXPECT_EQ(1, manager.onEvent(&ping));
    EXPECT_EQ(1u, a->received.size());
}

TEST(Manager, StartAndStopOnlyWarn) {
    TestManager manager;
    EXPECT_FALSE(manager.isStarted());
    EXPECT_EQ("TestManager", manager.getType());
    zk::LogManager::getInstance().setLogLevel(1);
    testing::internal::CaptureStderr();
    manager.shutDown();
    EXPECT_EQ(0, manager.startUp());
    // A second start warns but still returns 0, unlike LogManager's, which returns -1. Starts are
    // not counted: the single shutDown() below is enough to stop the manager.
    EXPECT_EQ(0, manager.startUp());
    EXPECT_TRUE(manager.isStarted());
    manager.shutDown();
    std::string err = testing::internal::GetCapturedStderr();
    zk::LogManager::getInstance().setLogLevel(0);
    EXPECT_FALSE(manager.isStarted());
    EXPECT_NE(std::string::npos, err.find("Manager::shutDown(): Warning! TestManager not started.\n"));
    EXPECT_NE(std::string::npos, err.find("Manager::startUp(): Warning! TestManager already started.\n"));
}
