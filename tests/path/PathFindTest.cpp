/*
 * Drives zk::PathFind one cycleOnce call at a time in small worlds and checks the statuses, route,
 * start, end and log lines that come out. Constructing a search settles the start cell and reports
 * bad input; runSearch then calls cycleOnce until the status is no longer PATH_SEARCHING, and the
 * route is read from getPath. The fixture supplies a world of 20 by 10 with the log at level 0.
 * Tests that need different walls for each case start and shut down the world inside their loop,
 * so that no wall stands in the next case.
 */
#include "PathFixture.h"

#include "Geometry.h"

#include <cmath>  // std::sqrt

using zktest::Block;
using zktest::cells;
using zktest::runSearch;
using zktest::Traveller;

namespace {

// Short names let the expected statuses be read as a sequence in the tables below, one entry for
// each cycleOnce call.
const int S = zk::PATH_SEARCHING;
const int F = zk::PATH_FOUND;
const int N = zk::PATH_NOT_FOUND;

class PathFindTest : public zktest::PathTest {};

// Every step of a path moves to one of the eight neighbours.
void expectConnected(const std::vector<zk::Vector> &nodes) {
    // Starting at 1 lets an empty or single-node path pass without a check. The sum dx + dy > 0
    // refuses a cell repeated twice in a row, which the two upper limits alone would accept.
    for (size_t i = 1; i < nodes.size(); i++) {
        float dx = std::fabs(nodes[i].getX() - nodes[i - 1].getX());
        float dy = std::fabs(nodes[i].getY() - nodes[i - 1].getY());
        EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "step " << i;
    }
}

}  // namespace

// In the open, a route of n steps takes n searching calls and one more that reports the goal. From
// (2,2) to (5,5) that is S, S, S, F with four nodes, and a search that starts on its goal is found
// on the first call. In the rounded case 2.4 and 1.6 both become 2, while 3.5 goes up to 4 and
// 2.49 down to 2.
TEST_F(PathFindTest, EmptyWorldRoutesAndTheirExpansions) {
    struct Case {
        const char *name;
        zk::Vector from, to;
        std::vector<int> statuses;
        std::vector<zk::Vector> nodes;
    };
    const std::vector<Case> cases = {
        {"diagonal", {2, 2}, {5, 5}, {S, S, S, F}, cells({{2, 2}, {3, 3}, {4, 4}, {5, 5}})},
        {"straight", {2, 2}, {6, 2}, {S, S, S, S, F}, cells({{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}})},
        {"in place", {4, 4}, {4, 4}, {F}, cells({{4, 4}})},
        // Positions are rounded to the nearest cell.
        {"rounded", {2.4f, 1.6f}, {3.5f, 2.49f}, {S, S, F}, cells({{2, 2}, {3, 2}, {4, 2}})},
    };
    Traveller *p_t = new Traveller;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p_t->setPosition(c.from);
        zk::PathFind search(p_t, c.from, c.to);
        // The constructor does no searching, so there is no route until cycleOnce has been called.
        EXPECT_TRUE(search.getPath().getNodes().empty());
        EXPECT_EQ(c.statuses, runSearch(search));
        zk::Path path = search.getPath();
        EXPECT_EQ(c.nodes, path.getNodes());
        // The route is handed out at its first node, the start cell, so a follower begins there.
        EXPECT_EQ(0, path.getIndex());
        // Once found it stays found.
        EXPECT_EQ(F, search.cycleOnce());
        EXPECT_EQ(c.nodes, search.getPath().getNodes());
    }
}

// The ring has its corners filled, so neither straight nor diagonal steps reach (10,3). Each call
// deals with one reachable cell, and the call for the last of them reports the failure.
TEST_F(PathFindTest, WalledOffGoalIsNotFoundAfterEveryReachableCell) {
    zktest::buildWalls({
        "....................",
        "....................",
        ".........###........",
        ".........#.#........",
        ".........###........",
    });
    // The count below depends on this size: the fixture's ten rows would add another 100 open
    // cells.
    world().setBoundary(zk::Box(zk::Vector(0, 0), 20, 5));
    Traveller *p_t = new Traveller(zk::Vector(1, 1));
    zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(10, 3));
    std::vector<int> statuses = runSearch(search);
    // 100 cells, 8 of them walls and one the goal.
    ASSERT_EQ(91u, statuses.size());
    EXPECT_EQ(N, statuses.back());
    // Writing i + 1 on the left avoids size() - 1, which would wrap round for an empty list.
    for (size_t i = 0; i + 1 < statuses.size(); i++) EXPECT_EQ(S, statuses[i]) << i;
    EXPECT_TRUE(search.getPath().getNodes().empty());
}

// A diagonal step is refused only when both cells beside it are blocked. In the last case the
// search has to go round, for instance (1,1), (2,0), (3,1), (2,2), where each diagonal still has
// one free side. The mirrored way through (0,2) and (1,3) is just as long, so the test checks the
// number of nodes and the connection, not the exact cells.
TEST_F(PathFindTest, DiagonalNeedsOneFreeSideCell) {
    struct Case {
        const char *name;
        std::vector<std::string> walls;
        size_t nodes;
    };
    // From (1,1) to (2,2); the side cells are (2,1) and (1,2).
    const std::vector<Case> cases = {
        {"both sides free", {"....", "....", "....", "...."}, 2},
        {"right side blocked", {"....", "..#.", "....", "...."}, 2},
        {"lower side blocked", {"....", "....", ".#..", "...."}, 2},
        {"both sides blocked", {"....", "..#.", ".#..", "...."}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, world().startUp());
        world().setBoundary(zk::Box(zk::Vector(0, 0), 4, 4));
        zktest::buildWalls(c.walls);
        Traveller *p_t = new Traveller(zk::Vector(1, 1));
        zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(2, 2));
        EXPECT_EQ(F, runSearch(search).back());
        std::vector<zk::Vector> nodes = search.getPath().getNodes();
        EXPECT_EQ(c.nodes, nodes.size());
        expectConnected(nodes);
        world().shutDown();
    }
}

// The wall fills the goal cell and would block it in any search bound elsewhere. Because it holds
// this goal it is let through, and the route ends on (8,3) itself.
TEST_F(PathFindTest, HardObjectOnTheGoalDoesNotBlockTheLastStep) {
    new Block(zk::Vector(8, 3));
    Traveller *p_t = new Traveller(zk::Vector(3, 3));
    zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(8, 3));
    EXPECT_EQ(F, runSearch(search).back());
    EXPECT_EQ(cells({{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}), search.getPath().getNodes());
}

TEST_F(PathFindTest, BlockingTest) {
    Traveller *p_t = new Traveller(zk::Vector(1, 1));
    // A goal far from the wall keeps the exemption for objects on the goal out of the checks that
    // use it.
    const zk::coord_struct elsewhere = {9, 9};
    EXPECT_FALSE(zk::PathFind::isBlocked(p_t, 5, 5, elsewhere));
    new Block(zk::Vector(5, 5), zk::SOFT);
    EXPECT_FALSE(zk::PathFind::isBlocked(p_t, 5, 5, elsewhere)) << "SOFT objects never block";
    // This wall joins the SOFT one on the same cell, so the change to blocked comes from the HARD
    // object alone.
    new Block(zk::Vector(5, 5));
    EXPECT_TRUE(zk::PathFind::isBlocked(p_t, 5, 5, elsewhere));
    EXPECT_FALSE(zk::PathFind::isBlocked(p_t, 5, 5, {5, 5})) << "the wall stands on the goal";
    // Neighbouring cells do not touch a one-cell wall.
    EXPECT_FALSE(zk::PathFind::isBlocked(p_t, 6, 6, elsewhere));
    // Without an object nothing is blocked, even on the wall's own cell.
    EXPECT_FALSE(zk::PathFind::isBlocked(nullptr, 5, 5, elsewhere));
}

// Whether a cell is blocked is decided by the first HARD object found there, and later ones are
// not consulted. If the wide object comes first it holds the goal, so (5,5) counts as free
// although the plain wall stands there too. If the plain wall comes first, the cell is blocked.
TEST_F(PathFindTest, OnlyTheFirstHardObjectMetCounts) {
    // A wide HARD object holding the goal (6,5) and a plain wall that does not, on the same cell.
    for (bool wide_first : {true, false}) {
        SCOPED_TRACE(wide_first ? "wide first" : "plain first");
        ASSERT_EQ(0, world().startUp());
        world().setBoundary(zk::Box(zk::Vector(0, 0), 20, 10));
        // The order of construction is what the test varies, so these three lines must stay in
        // this order.
        if (!wide_first) new Block(zk::Vector(5, 5));
        new Block(zk::Vector(5, 5), zk::Box(zk::Vector(-1, -1), 2, 2));
        if (wide_first) new Block(zk::Vector(5, 5));
        Traveller *p_t = new Traveller(zk::Vector(1, 1));
        EXPECT_EQ(!wide_first, zk::PathFind::isBlocked(p_t, 5, 5, {6, 5}));
        // (6,5) meets only the wide object.
        EXPECT_FALSE(zk::PathFind::isBlocked(p_t, 6, 5, {6, 5}));
        // With the goal elsewhere the wide object loses its exemption and blocks the same cell.
        EXPECT_TRUE(zk::PathFind::isBlocked(p_t, 6, 5, {9, 9}));
        world().shutDown();
    }
}

// From (3.7, 3.7) the candidates are tried in the order (4,4), (3,3), (4,3), (3,4). Each case
// walls off the previous answer, which pushes the choice on to the next candidate. When all four
// are blocked the rounded cell is used after all, with a warning.
TEST_F(PathFindTest, StartIsTheFirstFreeOfFourNearbyCells) {
    struct Case {
        const char *name;
        zk::Vector where;
        std::vector<zk::Vector> walls;
        zk::coord_struct start;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"rounded cell free", {3.7f, 3.2f}, {}, {4, 3}, false},
        {"rounded blocked: truncated", {3.7f, 3.7f}, {{4, 4}}, {3, 3}, false},
        {"then rounded x, truncated y", {3.7f, 3.7f}, {{4, 4}, {3, 3}}, {4, 3}, false},
        {"then truncated x, rounded y", {3.7f, 3.7f}, {{4, 4}, {3, 3}, {4, 3}}, {3, 4}, false},
        {"all blocked: rounded, warned", {3.7f, 3.7f}, {{4, 4}, {3, 3}, {4, 3}, {3, 4}}, {4, 4}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, as a warning left from an earlier one would be taken
        // for this one's.
        restartLog();
        ASSERT_EQ(0, world().startUp());
        world().setBoundary(zk::Box(zk::Vector(0, 0), 20, 10));
        for (const zk::Vector &w : c.walls) new Block(w);
        Traveller *p_t = new Traveller(c.where);
        zk::PathFind search(p_t, c.where, zk::Vector(12, 6));
        EXPECT_EQ(c.start, search.getStart());
        EXPECT_EQ(c.warned, wasLogged("PathFind::PathFind(): Warning! Can't get to start node."));
        world().shutDown();
    }
}

TEST_F(PathFindTest, BuriedStartIsSearchedFromAnyway) {
    // A small HARD object overlapping the cells (3,3) and (3,4), all four start candidates.
    new Block(zk::Vector(3, 3.5f), zk::Box(zk::Vector(-0.1f, -0.1f), 0.2f, 0.2f));
    // Rounding and truncating (3.2, 3.7) gives x 3 both ways and y 4 or 3, so the four candidates
    // are only two different cells. The search goes on from the rounded one, (3,4), and its
    // neighbour (4,4) is already clear of the object.
    Traveller *p_t = new Traveller(zk::Vector(3.2f, 3.7f));
    zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(6, 4));
    EXPECT_TRUE(wasLogged("PathFind::PathFind(): Warning! Can't get to start node."));
    EXPECT_EQ(F, runSearch(search).back());
    EXPECT_EQ(cells({{3, 4}, {4, 4}, {5, 4}, {6, 4}}), search.getPath().getNodes());
}

// Valid cells run from (0,0) to (19,9), so a point on the far edge is outside. The check applies
// to the rounded cell: (19.5, 9.6) lies within 20 by 10 but becomes (20,10) and is refused, while
// the message prints the position as given.
TEST_F(PathFindTest, SearchesThatCannotStart) {
    struct Case {
        const char *name;
        zk::Vector from, to;
        std::string message;
    };
    const std::string prefix = "PathFind::PathFind(): Error! Both start ";
    const std::string suffix = " must be within world boundary (20, 10).";
    const std::vector<Case> cases = {
        {"goal outside", {2, 2}, {25, 3}, prefix + "(2.00, 2.00) and end (25.00, 3.00)" + suffix},
        {"start outside", {-1, 2}, {5, 5}, prefix + "(-1.00, 2.00) and end (5.00, 5.00)" + suffix},
        {"goal on the far edge", {2, 2}, {20, 3}, prefix + "(2.00, 2.00) and end (20.00, 3.00)" + suffix},
        {"goal rounds past the edge",
         {2, 2},
         {19.5f, 9.6f},
         prefix + "(2.00, 2.00) and end (19.50, 9.60)" + suffix},
        {"start on the far edge", {20, 10}, {5, 5}, prefix + "(20.00, 10.00) and end (5.00, 5.00)" + suffix},
    };
    Traveller *p_t = new Traveller;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        p_t->setPosition(c.from);
        zk::PathFind search(p_t, c.from, c.to);
        EXPECT_EQ(std::vector<int>{N}, runSearch(search));
        EXPECT_TRUE(search.getPath().getNodes().empty());
        std::vector<std::string> lines = logged();
        // The whole log is compared, so one line from the constructor and one from the single
        // cycleOnce call are all that may appear.
        EXPECT_EQ((std::vector<std::string>{
                      c.message, "PathFind::cycleOnce(): node graph not allocated.  Cannot find path."}),
                  lines);
    }
}

TEST_F(PathFindTest, NullObjectAndVastWorld) {
    {
        zk::PathFind search(nullptr, zk::Vector(2, 2), zk::Vector(3, 3));
        EXPECT_EQ(N, search.cycleOnce());
        EXPECT_TRUE(wasLogged("PathFind()::PathFind(): Fatal error! Object pointer is NULL."));
    }
    // Nodes are made only where the search goes, so a vast world costs a short search next to nothing.
    world().setBoundary(zk::Box(zk::Vector(0, 0), 1e6f, 1e6f));
    // The grid size is logged only at a finer level than the fixture's 0. TearDown sets the level
    // back.
    zk::LogManager::getInstance().setLogLevel(10);
    Traveller *p_t = new Traveller;
    zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(3, 3));
    EXPECT_TRUE(wasLogged("PathFind::PathFind(): allocated [y, x]: 1000000, 1000000"));
    // The logged size is that of the grid, not of memory taken: before the first call there are no
    // nodes at all.
    EXPECT_EQ(0u, search.getNodeMemory());
    EXPECT_EQ((std::vector<int>{S, F}), runSearch(search));
    EXPECT_EQ(cells({{2, 2}, {3, 3}}), search.getPath().getNodes());
    EXPECT_GT(search.getNodeMemory(), 0u);
    EXPECT_LT(search.getNodeMemory(), 64u * 1024);
}

TEST_F(PathFindTest, EverySearchLogsItsGridSizeAtAFineLevel) {
    Traveller *p_t = new Traveller;
    {
        // This search must be built while the level is still 0, since the log is not emptied
        // before the second one.
        zk::PathFind quiet(p_t, p_t->getPosition(), zk::Vector(3, 3));
        EXPECT_FALSE(wasLogged("PathFind::PathFind(): allocated [y, x]: 10, 20"));
    }
    zk::LogManager::getInstance().setLogLevel(10);
    zk::PathFind search(p_t, p_t->getPosition(), zk::Vector(3, 3));
    EXPECT_TRUE(wasLogged("PathFind::PathFind(): allocated [y, x]: 10, 20"));
}

// With a target set, the search ends at the first cell where the traveller's box meets the
// target's, not at the goal (10,2). At (7,2) the traveller reaches only to x 7.49, short of 8, so
// (8,2) is the end.
TEST_F(PathFindTest, TargetEndsTheSearchWhereTheBoxesMeet) {
    Block *p_target = new Block(zk::Vector(10, 2), zk::Box(zk::Vector(-2, -2), 4, 4));
    Traveller *p_t = new Traveller(zk::Vector(2, 2));
    zk::PathFind search(p_t, p_t->getPosition(), p_target->getPosition());
    search.setTarget(p_target);
    EXPECT_EQ(p_target, search.getTarget());
    EXPECT_EQ(F, runSearch(search).back());
    // At (8,2) the traveller's box reaches x 7.5..8.49, the target's starts at 8.
    EXPECT_EQ((zk::coord_struct{8, 2}), search.getEnd());
    EXPECT_EQ(cells({{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}), search.getPath().getNodes());
}

// The last check uses a difference of 2147483647, which still fits an int, while its square of
// about 4.6e18 does not.
TEST_F(PathFindTest, DistanceBetweenCells) {
    EXPECT_FLOAT_EQ(5.0f, zk::PathFind::distance(0, 0, 3, 4));
    EXPECT_EQ(static_cast<float>(std::sqrt(2.0)), zk::PathFind::distance({1, 1}, {2, 2}));
    EXPECT_EQ(0.0f, zk::PathFind::distance(7, 7, 7, 7));
    // Far-apart cells do not overflow.
    EXPECT_FLOAT_EQ(static_cast<float>(std::sqrt(2.0) * 2147483647.0),
                    zk::PathFind::distance(-2147483647, -2147483647, 0, 0));
}
