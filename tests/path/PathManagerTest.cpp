#include "PathFixture.h"

#include "Clock.h"

#include <chrono>
#include <thread>

using zktest::Block;
using zktest::Traveller;

namespace {

class PathManagerTest : public zktest::PathTest {
  protected:
    // Milliseconds that one cycle(path_time) takes.
    static int64_t timeCycle(int path_time) {
        zk::Clock clock;
        paths().cycle(path_time);
        return clock.split() / 1000;
    }
    // A search that takes far longer than any test's budget: a goal walled in, in a wide world.
    static Traveller *longSearch() {
        // The goal is walled in, so the search covers the whole world: large enough to outlast
        // several cycles however fast the search gets.
        world().setBoundary(zk::Box(zk::Vector(0, 0), 1000, 1000));
        zktest::buildWalls(
            {"", "", "", "", "", "", "", "", "", "", "          ###", "          # #", "          ###"});
        Traveller *p_t = new Traveller(zk::Vector(1, 1));
        p_t->pathTo(zk::Vector(11, 11));
        return p_t;
    }
};

// Records the order in which travellers hear of their searches.
std::vector<int> &heard() {
    static std::vector<int> ids;
    return ids;
}

class Listener : public Traveller {
  public:
    using Traveller::Traveller;
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::PATH_EVENT) heard().push_back(getId());
        if (handling_delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(handling_delay_ms));
        return Traveller::eventHandler(p_event);
    }
    int handling_delay_ms = 0;
};

}  // namespace

TEST_F(PathManagerTest, AddAndRemoveSearches) {
    Traveller *p_t = new Traveller;
    zk::PathFind a(p_t, p_t->getPosition(), zk::Vector(5, 5));
    zk::PathFind b(p_t, p_t->getPosition(), zk::Vector(6, 5));
    restartLog();
    EXPECT_EQ(-1, paths().addPathFind(nullptr));
    EXPECT_EQ(0, paths().addPathFind(&a));
    EXPECT_EQ(-1, paths().addPathFind(&a));
    EXPECT_EQ(0, paths().addPathFind(&b));
    EXPECT_EQ(-1, paths().removePathFind(nullptr));
    EXPECT_EQ(0, paths().removePathFind(&a));
    EXPECT_EQ(-1, paths().removePathFind(&a));
    EXPECT_EQ(0, paths().removePathFind(&b));
    EXPECT_TRUE(logged().empty());
}

TEST_F(PathManagerTest, StartUpTakesATenthOfTheFrameTime) {
    // 33 ms frames.
    EXPECT_EQ(3, paths().getMinCycleTime());
    paths().shutDown();
    restartLog();
    zk::LogManager::getInstance().setLogLevel(5);
    paths().setMinCycleTime(0);
    ASSERT_EQ(0, paths().startUp());
    EXPECT_EQ(3, paths().getMinCycleTime());
    paths().setMinCycleTime(7);
    EXPECT_EQ(0, paths().startUp());
    EXPECT_EQ(7, paths().getMinCycleTime()) << "a second start changes nothing";
    paths().shutDown();
    EXPECT_EQ((std::vector<std::string>{"PathManager::startUp(): successfully started.",
                                        "PathManager::startup(): already started.",
                                        "PathManager::shutDown(): successfully stopped."}),
              logged());
}

TEST_F(PathManagerTest, NothingPendingReturnsAtOnceAndWritesNothing) {
    restartLog();
    zk::LogManager::getInstance().setLogLevel(10);
    EXPECT_LE(timeCycle(500), 1);
    EXPECT_TRUE(logged().empty());
}

TEST_F(PathManagerTest, BudgetIsThePathTimeButNeverLessThanTheMinimum) {
    Traveller *p_t = longSearch();
    struct Case {
        int path_time;
        int64_t at_least;
    };
    // Late steps (0 or negative) still get the minimum of 3 ms. How far a cycle overruns depends on
    // the machine's load, so only the search still going bounds it from above.
    for (Case c : {Case{0, 3}, Case{-5, 3}, Case{12, 12}}) {
        SCOPED_TRACE(c.path_time);
        EXPECT_GE(timeCycle(c.path_time), c.at_least);
    }
    EXPECT_TRUE(p_t->news.empty()) << "the search is still going";
    EXPECT_NE(nullptr, p_t->getPathFind());
}

TEST_F(PathManagerTest, OverlongCycleIsReportedAtLevelFive) {
    for (int level : {5, 4}) {
        SCOPED_TRACE(level);
        restartLog();
        zk::LogManager::getInstance().setLogLevel(level);
        Listener *p_l = new Listener(zk::Vector(3, 3));
        p_l->handling_delay_ms = 6;
        // Found at the first expansion; the handler then outlasts the 3 ms budget.
        p_l->pathTo(zk::Vector(3, 3));
        paths().cycle(0);
        EXPECT_EQ(level >= 5, wasLogged("PathManager::cycle(): cycle time 3 exceeded."));
        ASSERT_EQ(1u, p_l->news.size());
        EXPECT_EQ(zk::PATH_FOUND, p_l->news[0].status);
    }
}

TEST_F(PathManagerTest, FinishedSearchIsReportedOnceAndDropped) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->pathTo(zk::Vector(6, 2));
    paths().cycle(20);
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::PATH_FOUND, p_t->news[0].status);
    EXPECT_EQ(zktest::cells({{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}), p_t->news[0].nodes);
    EXPECT_EQ(nullptr, p_t->getPathFind());
    EXPECT_TRUE(p_t->getFollowPath());
    EXPECT_EQ(p_t->news[0].nodes, p_t->getPath().getNodes());
    paths().cycle(20);
    EXPECT_EQ(1u, p_t->news.size());
}

TEST_F(PathManagerTest, GoalOutsideIsReportedNotFoundOnTheFirstCycle) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->pathTo(zk::Vector(40, 2));
    ASSERT_NE(nullptr, p_t->getPathFind()) << "a search that cannot start is still handed over";
    paths().cycle(0);
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::PATH_NOT_FOUND, p_t->news[0].status);
    EXPECT_TRUE(p_t->news[0].nodes.empty());
    EXPECT_EQ(nullptr, p_t->getPathFind());
    EXPECT_FALSE(p_t->getFollowPath());
}

TEST_F(PathManagerTest, KeptSearchAnswersInEveryPass) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->keep_search = true;
    p_t->pathTo(zk::Vector(2, 2));
    paths().cycle(2);
    EXPECT_GT(p_t->news.size(), 1u);
    for (const zktest::PathNews &n : p_t->news) EXPECT_EQ(zk::PATH_FOUND, n.status);
}

TEST_F(PathManagerTest, SearchAfterAFinishedOneWaitsForTheNextPass) {
    heard().clear();
    // A ends at its first expansion; B and C each need two.
    Listener *p_a = new Listener(zk::Vector(2, 2));
    Listener *p_b = new Listener(zk::Vector(2, 4));
    Listener *p_c = new Listener(zk::Vector(2, 6));
    p_a->pathTo(zk::Vector(2, 2));
    p_b->pathTo(zk::Vector(3, 4));
    p_c->pathTo(zk::Vector(3, 6));
    // Time enough for every pass on a loaded machine or a sanitized build: the cycle ends as soon as
    // the searches do.
    paths().cycle(2000);
    // Pass 1: A ends and leaves, so C moves into B's place and B waits. Pass 2: C ends. Pass 3: B.
    EXPECT_EQ((std::vector<int>{p_a->getId(), p_c->getId(), p_b->getId()}), heard());
}

TEST_F(PathManagerTest, SecondPathToReplacesThePendingSearch) {
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->pathTo(zk::Vector(6, 2));
    p_t->pathTo(zk::Vector(2, 6));
    paths().cycle(20);
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::Vector(2, 6), p_t->news[0].nodes.back());
}

TEST_F(PathManagerTest, DestroyedObjectTakesItsSearchAlong) {
    Traveller *p_t = longSearch();
    zk::PathFind *p_search = p_t->getPathFind();
    ASSERT_NE(nullptr, p_search);
    world().markForDelete(p_t);
    world().update();
    EXPECT_EQ(-1, paths().removePathFind(p_search));
    EXPECT_LE(timeCycle(0), 1) << "nothing left to run";
}

TEST_F(PathManagerTest, SearchForAnObjectThatGoesAwayHeadsForWhereItWas) {
    Block *p_target = new Block(zk::Vector(9, 2), zk::Box(zk::Vector(-2, -2), 4, 4));
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->pathTo(p_target);
    ASSERT_NE(nullptr, p_t->getPathFind());
    EXPECT_EQ(p_target, p_t->getPathFind()->getTarget());
    world().markForDelete(p_target);
    world().update();
    EXPECT_EQ(nullptr, p_t->getPathFind()->getTarget());
    paths().cycle(20);
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::Vector(9, 2), p_t->news[0].nodes.back());
}

TEST_F(PathManagerTest, SearchForAnObjectEndsWhereTheyWouldTouch) {
    Block *p_target = new Block(zk::Vector(9, 2), zk::Box(zk::Vector(-2, -2), 4, 4));
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    p_t->pathTo(static_cast<zk::Object *>(nullptr));
    EXPECT_EQ(nullptr, p_t->getPathFind());
    p_t->pathTo(p_target);
    paths().cycle(20);
    ASSERT_EQ(1u, p_t->news.size());
    EXPECT_EQ(zk::Vector(7, 2), p_t->news[0].nodes.back());
}

TEST(EventPath, CarriesStatusAndPath) {
    zk::EventPath event;
    EXPECT_EQ("zk-path", event.getType());
    EXPECT_TRUE(event.getPath().getNodes().empty());
    zk::Path path;
    path.setNodes(zktest::cells({{1, 1}, {2, 2}}));
    event.setStatus(zk::PATH_FOUND);
    event.setPath(path);
    EXPECT_EQ(zk::PATH_FOUND, event.getStatus());
    EXPECT_EQ(path.getNodes(), event.getPath().getNodes());
}
