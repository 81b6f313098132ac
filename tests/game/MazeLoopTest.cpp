// The maze as a player meets it, through the real game loop: the hero walks into every blank row
// and column next to a wall that its figure fits, and stops at the wall; saucers stay inside the
// world and come for a hero who stands still.

#include "GameFixture.h"

#include "GameStart.h"
#include "GameoverTrigger.h"
#include "Hero.h"
#include "Level.h"
#include "Pause.h"
#include "Saucer.h"

#include <cmath>  // std::abs

#include <functional>
#include <string>
#include <vector>

using zktest::GameTest;

namespace {

// Hands each step of the loop to a script, which says whether to go on.
class StepScript : public zk::Object {
  public:
    explicit StepScript(std::function<bool()> on_step) : on_step(std::move(on_step)) {
        setType("StepScript");
        setSolidness(zk::SPECTRAL);
        registerInterest(zk::STEP_EVENT);
    }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        if (!on_step()) zk::GameManager::getInstance().setGameOver();
        return 1;
    }

  private:
    std::function<bool()> on_step;
};

class MazeLoopTest : public GameTest {
  protected:
    // As fast as the machine goes: what happens follows from the steps alone.
    int frameTime() const override { return 0; }

    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        createStartScreen();
        step();
        press(zk::Keyboard::P);
        p_hero = first<Hero>();
        ASSERT_NE(nullptr, p_hero);
    }
    // Runs the real loop with script called in every step, until it says stop (or a long time).
    void runLoop(std::function<bool()> script) {
        int steps = 0;
        new StepScript([&] { return ++steps < 20000 && script(); });
        gm().setGameOver(false);
        gm().run();
        EXPECT_LT(steps, 20000) << "the script never finished";
    }

    Hero *p_hero = nullptr;
};

struct Walk {
    zk::Vector from;
    zk::Keyboard::Key key;
    int taps;
    zk::Vector to;
};

// From the middle of every open room of the maze towards each wall beside it: the hero's figure
// ends in the room's last blank column or row before the wall. The world's edges and the end
// objective's room are left out.
std::vector<Walk> walksToEveryWall(zk::Vector objective) {
    int objective_x, objective_y;
    Level::cellAt(objective, objective_x, objective_y);
    std::vector<Walk> walks;
    for (int y = 0; y < LEVEL_SIZE; y++) {
        for (int x = 0; x < LEVEL_SIZE; x++) {
            if (!Level::isOpen(x, y) || (x == objective_x && y == objective_y)) continue;
            const float left = 10.0f * x, top = 5.0f * y;
            const zk::Vector from(left + 1, top + 1);
            auto wall = [](int wx, int wy) {
                return wx >= 0 && wy >= 0 && wx < LEVEL_SIZE && wy < LEVEL_SIZE && !Level::isOpen(wx, wy);
            };
            // The blank columns of a room run from 10 x - 2 to 10 x + 5, its rows from 5 y - 1 to
            // 5 y + 3; the hero's figure reaches one cell either side of its position.
            if (wall(x + 1, y)) walks.push_back({from, zk::Keyboard::D, 3, {left + 4, top + 1}});
            if (wall(x - 1, y)) walks.push_back({from, zk::Keyboard::A, 2, {left - 1, top + 1}});
            if (wall(x, y - 1)) walks.push_back({from, zk::Keyboard::W, 1, {left + 1, top}});
            if (wall(x, y + 1)) walks.push_back({from, zk::Keyboard::S, 1, {left + 1, top + 2}});
        }
    }
    return walks;
}

}  // namespace

TEST_F(MazeLoopTest, TheHeroWalksIntoEveryBlankRowAndColumnBesideAWallAndStopsThere) {
    world().markForDelete(world().objectsOfType("Enemy"));
    GameoverTrigger *p_objective = first<GameoverTrigger>();
    ASSERT_NE(nullptr, p_objective);
    // First as a player meets the maze: from the start, three cells right, then down into the
    // blank row above the wall.
    std::vector<Walk> walks = {{zk::Vector(3, 1), zk::Keyboard::D, 3, {6, 1}},
                               {zk::Vector(6, 1), zk::Keyboard::S, 1, {6, 2}}};
    for (const Walk &walk : walksToEveryWall(p_objective->getPosition())) walks.push_back(walk);
    ASSERT_GT(walks.size(), 40u);

    // Each walk: its taps, each in a step of its own once the hero may move again, and one tap
    // more, which the wall must refuse; then the next walk starts from its own room.
    size_t walk = 0;
    int taps = 0, wait = 0;
    std::vector<zk::Vector> reached(walks.size());
    p_hero->setPosition(walks[0].from);
    runLoop([&] {
        if (wait-- > 0) return true;
        if (taps <= walks[walk].taps) {
            press(walks[walk].key);
            taps++;
            wait = 2;
            return true;
        }
        reached[walk] = p_hero->getPosition();
        if (++walk == walks.size()) return false;
        taps = 0;
        p_hero->setPosition(walks[walk].from);
        return true;
    });
    for (size_t i = 0; i < walks.size(); i++) {
        EXPECT_EQ(walks[i].to, reached[i]) << "walk " << i << " from " << ::testing::PrintToString(walks[i].from)
                                           << " with " << walks[i].taps << " taps";
    }
}

TEST_F(MazeLoopTest, SaucersComeForAHeroStandingStillAndStayInsideTheWorld) {
    // A minute at the usual 33 ms a step, the hero standing where it starts.
    const int steps = 60 * 1000 / 33;
    const zk::Box world_box = world().getBoundary();
    int step_count = 0, lowest_health = p_hero->getHealth(), outside = 0;
    runLoop([&] {
        for (zk::Object *p_s : all("Enemy")) {
            zk::Vector at = p_s->getPosition();
            if (at.getX() < 0 || at.getY() < 0 || at.getX() > world_box.getHorizontal() ||
                at.getY() > world_box.getVertical()) {
                if (outside++ < 5) ADD_FAILURE() << "a saucer at " << ::testing::PrintToString(at);
            }
        }
        Hero *p_alive = first<Hero>();
        lowest_health = p_alive ? std::min(lowest_health, p_alive->getHealth()) : 0;
        return ++step_count < steps && lowest_health > 0;
    });
    EXPECT_LT(lowest_health, 3) << "no saucer reached the hero in a minute";
    EXPECT_EQ(0, outside);
}

// Wherever the hero stands, the pause notice goes where it covers neither the hero's figure nor a
// letter or digit of the picture (the displays' words, the saucers' faces).
TEST_F(MazeLoopTest, ThePauseNoticeLeavesTheHeroAndEveryTextCellAsTheyWere) {
    zk::DisplayManager &display = zk::DisplayManager::getInstance();
    world().markForDelete(world().objectsOfType("Enemy"));
    const zk::Console plate = zk::Pause::notice();
    int rooms = 0;
    for (int y = 0; y < LEVEL_SIZE; y++) {
        for (int x = 0; x < LEVEL_SIZE; x++) {
            if (!Level::isOpen(x, y) || (x == LEVEL_SIZE - 1 && y == LEVEL_SIZE - 1)) continue;
            zk::Vector spot(10.0f * x + 1, 5.0f * y + 1);
            p_hero->setPosition(zk::Vector(3, 1));
            // Moved, not placed, so that the view follows as it does when the hero walks.
            if (world().moveObject(p_hero, spot) != 0) continue;
            rooms++;
            step();
            const zk::Console before = display.getScreen();
            zk::Vector place = zk::Pause::noticePlace(before, plate.getWidth(), plate.getHeight(),
                                                      zk::Pause::followedBox());
            zk::Console paused = before;
            paused.blit(plate, static_cast<int>(place.getX()), static_cast<int>(place.getY()));
            zk::Vector hero = zk::worldToView(p_hero->getPosition());
            for (int row = 0; row < before.getHeight(); row++) {
                for (int column = 0; column < before.getWidth(); column++) {
                    char32_t ch = before.at(column, row).ch;
                    bool text = (ch >= U'0' && ch <= U'9') || (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
                    bool figure = std::abs(column - hero.getX()) <= 1 && std::abs(row - hero.getY()) <= 1;
                    if (text || figure)
                        EXPECT_EQ(before.at(column, row), paused.at(column, row))
                            << "cell (" << column << "," << row << ") with the hero in room (" << x << "," << y << ")";
                }
            }
        }
    }
    EXPECT_GT(rooms, 20);
}
