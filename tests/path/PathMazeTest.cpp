// An object finds its way through a maze of walls in the running engine loop, headless.

#include "PathFixture.h"

#include "EventStep.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"

namespace {

const std::vector<std::string> MAZE = {
    "..............#...............", ".############.#.#############.", ".#...........#...#..........#.",
    ".#.#########.#####.########.#.", ".#.#.......#.......#......#.#.", ".#.#.#####.#########.####.#.#.",
    ".#...#...#.........#.#....#...", ".#####.#.#########.#.#.######.", ".......#...........#.#........",
    "####################.########.", "..............................",
};
const zk::Vector START(0, 0);
const zk::Vector FAR_CORNER(29, 10);
const int STEP_LIMIT = 3000;
// Steps without moving, while travelling, after which the walker counts as stuck.
const int STUCK_STEPS = 40;

// Asks for a route on the first step, follows it, and ends the game on arrival, when stuck, or at
// the step limit.
// Counts the moves that went sideways along a wall instead of straight into it.
class Walker : public zk::Object {
  public:
    Walker() {
        setType("Walker");
        setPosition(START);
        setSpeed(0.5f);
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::PATH_EVENT) {
            statuses.push_back(static_cast<const zk::EventPath *>(p_event)->getStatus());
            int handled = Object::eventHandler(p_event);
            if (!slide) setAvoidCollisions(false);
            return handled;
        }
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        if (steps++ == 0) pathTo(FAR_CORNER);
        bool travelling = getPathFind() || getFollowPath();
        still_steps = getPosition() == last_position && getFollowPath() ? still_steps + 1 : 0;
        last_position = getPosition();
        stuck = still_steps >= STUCK_STEPS;
        if ((!travelling && steps > 1) || stuck || steps >= STEP_LIMIT)
            zk::GameManager::getInstance().setGameOver();
        // The world moves the object next; see whether going straight would hit a wall.
        zk::Vector ahead = predictPosition();
        heading_into_wall = false;
        if (ahead != getPosition()) {
            zk::ObjectList hits = zk::WorldManager::getInstance().getCollisions(this, ahead);
            zk::ObjectListIterator li(&hits);
            for (li.first(); !li.isDone(); li.next())
                heading_into_wall = heading_into_wall || li.currentObject()->getSolidness() == zk::HARD;
        }
        return 1;
    }

    int setPosition(zk::Vector new_position) override {
        // A move onto a node is path following's snap; any other move after a blocked look ahead
        // is the world letting the object slide.
        if (heading_into_wall && new_position != getPath().getCurrent()) slides++;
        heading_into_wall = false;
        return Object::setPosition(new_position);
    }

    bool slide = true;
    int steps = 0;
    int slides = 0;
    bool heading_into_wall = false;
    zk::Vector last_position;
    int still_steps = 0;
    bool stuck = false;
    std::vector<int> statuses;
};

class PathMazeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zktest::useHeadlessConfig(5);
        zk::LogManager::getInstance().setLogLevel(0);
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::WorldManager::getInstance().setBoundary(
            zk::Box(zk::Vector(0, 0), static_cast<float>(MAZE[0].size()), static_cast<float>(MAZE.size())));
        zktest::buildWalls(MAZE);
    }
    void TearDown() override {
        zk::GameManager &gm = zk::GameManager::getInstance();
        if (gm.isStarted()) gm.shutDown();
        zktest::useConfig("");
    }
};

}  // namespace

TEST_F(PathMazeTest, WalkerReachesTheFarCornerSlidingAlongWalls) {
    Walker *p_w = new Walker;
    zk::GameManager::getInstance().run();
    EXPECT_EQ(std::vector<int>{zk::PATH_FOUND}, p_w->statuses);
    EXPECT_EQ(FAR_CORNER, p_w->getPosition());
    EXPECT_FALSE(p_w->stuck);
    EXPECT_LT(p_w->steps, STEP_LIMIT);
    EXPECT_FALSE(p_w->getFollowPath());
    EXPECT_EQ(zk::Vector(0, 0), p_w->getDirection());
    EXPECT_GT(p_w->slides, 0);
}

TEST_F(PathMazeTest, WithoutSlidingTheWalkerGetsStuckOnACorner) {
    Walker *p_w = new Walker;
    p_w->slide = false;
    zk::GameManager::getInstance().run();
    EXPECT_EQ(std::vector<int>{zk::PATH_FOUND}, p_w->statuses);
    EXPECT_TRUE(p_w->stuck);
    EXPECT_NE(FAR_CORNER, p_w->getPosition());
}
