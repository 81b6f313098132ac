/*
 * Checks the splash screen at two levels. The SplashTest cases build the sliding name and the
 * winged figure by hand and step them through the effects fixture, comparing settings, frames and
 * timing with fixed numbers. The SplashRunTest cases start the whole engine and call splash(),
 * which returns only once its loop has ended. A Watcher put in the world beforehand therefore
 * records each drawing pass and can press a key or set the game-over flag, and the tests read its
 * records afterwards.
 */
#include "Animation.h"
#include "EffectsFixture.h"
#include "EventKeyboard.h"
#include "InputManager.h"
#include "Splash.h"
#include "SplashZelkor.h"
#include "Sprite.h"

#include <cmath>  // std::fabs
#include <set>
#include <string>
#include <vector>

namespace {

using zktest::EffectsTest;

// The characters of one frame of a sprite.
std::string frameText(const zk::Object *p_o, int index) {
    // A missing sprite gives an empty text, so a size or find check fails instead of a null
    // pointer being followed.
    zk::Sprite *p_sprite = p_o->getAnimation().getSprite();
    return p_sprite ? p_sprite->getFrame(index).getString() : "";
}

std::set<char> charactersOf(const std::string &text) { return std::set<char>(text.begin(), text.end()); }

void pressKey() {
    zk::EventKeyboard key;
    key.setKey(zk::Keyboard::A);
    key.setKeyboardAction(zk::KEY_PRESSED);
    zk::InputManager::getInstance().onEvent(&key);
}

class SplashTest : public EffectsTest {};

TEST_F(SplashTest, NameStartsJustRightOfTheViewMovingLeft) {
    zk::Splash *s = new zk::Splash;
    EXPECT_EQ("Splash", s->getType());
    EXPECT_EQ(zk::SPECTRAL, s->getSolidness());
    EXPECT_EQ(2, s->getAltitude());
    // The position is the centre: half of 47 columns is 23.5, so at x = 103.5 the left edge lies
    // on column 80, one past the last visible column 79.
    EXPECT_EQ(zk::Vector(80 + 23.5f, 12), s->getPosition());
    // (40 + 23.5 + 11) / (33 / 2) columns per step.
    EXPECT_NEAR(-74.5f / 16, s->getVelocity().getX(), 1e-5);
    EXPECT_EQ(0, s->getVelocity().getY());
    EXPECT_EQ(zk::Box(zk::Vector(-23.5f, -4), 47, 8), s->getBox());

    zk::Animation a = s->getAnimation();
    EXPECT_EQ(-1, a.getSlowdownCount());
    EXPECT_EQ(0, a.getIndex());
    zk::Sprite *p_sprite = a.getSprite();
    ASSERT_NE(nullptr, p_sprite);
    EXPECT_EQ("splash", p_sprite->getLabel());
    EXPECT_EQ(2, p_sprite->getFrameCount());
    EXPECT_EQ(zk::GREEN, p_sprite->getColor());
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(47, p_sprite->getFrame(i).getWidth());
        EXPECT_EQ(8, p_sprite->getFrame(i).getHeight());
        EXPECT_EQ(47u * 8, frameText(s, i).size());
    }
    EXPECT_EQ((std::set<char>{' ', '/', '\\', '_'}), charactersOf(frameText(s, 0)));
    EXPECT_EQ((std::set<char>{' ', '/', '\\', '_', '|'}), charactersOf(frameText(s, 1)));
}

TEST_F(SplashTest, WingedFigureStartsBelowTheViewAndLandsOnATwig) {
    zk::SplashZelkor *z = new zk::SplashZelkor(zk::Vector(60, 13));
    EXPECT_EQ("SplashZelkor", z->getType());
    EXPECT_EQ(zk::SPECTRAL, z->getSolidness());
    EXPECT_EQ(zk::Vector(60, 30), z->getPosition());
    // Rows count downwards, so rising is negative: 17 rows from 30 up to 13 in 30 steps is about
    // -0.567 a step.
    EXPECT_NEAR(-17.f / 30, z->getVelocity().getY(), 1e-6);
    EXPECT_EQ(zk::Box(zk::Vector(-5.5f, -3.5f), 11, 7), z->getBox());
    zk::Sprite *p_flying = z->getAnimation().getSprite();
    ASSERT_NE(nullptr, p_flying);
    EXPECT_EQ("splash-zelkor", p_flying->getLabel());
    EXPECT_EQ(2, p_flying->getFrameCount());
    EXPECT_EQ(zk::BLUE, p_flying->getColor());
    EXPECT_EQ(2, p_flying->getSlowdown());
    EXPECT_NE(-1, z->getAnimation().getSlowdownCount());
    for (int i = 0; i < 2; i++) {
        std::string text = frameText(z, i);
        EXPECT_EQ(11u * 7, text.size());
        EXPECT_NE(std::string::npos, text.find("(O)"));
        EXPECT_TRUE(charactersOf(text).count('#') && charactersOf(text).count('|'));
    }
    EXPECT_NE(frameText(z, 0), frameText(z, 1));

    // Flies for 30 steps, rests from the 45th, and ends everything at the 75th.
    step(30);
    EXPECT_NEAR(13, z->getPosition().getY(), 1e-3);
    step(1);
    EXPECT_EQ(0, z->getSpeed());
    step(13);
    EXPECT_EQ(11, z->getAnimation().getSprite()->getWidth());
    step(1);
    zk::Sprite *p_resting = z->getAnimation().getSprite();
    ASSERT_NE(nullptr, p_resting);
    EXPECT_EQ(1, p_resting->getFrameCount());
    EXPECT_EQ(zk::GREEN, p_resting->getColor());
    EXPECT_EQ(9u * 6, frameText(z, 0).size());
    EXPECT_NE(std::string::npos, frameText(z, 0).find("(O)"));
    EXPECT_EQ(zk::Box(zk::Vector(-4.5f, -3), 9, 6), z->getBox());
    // The landing moves the figure one column left, from 60 to 59; the timeline test allows for
    // the same shift.
    EXPECT_NEAR(59, z->getPosition().getX(), 1e-5);
    // 45 + 29 = 74 steps, one short of the end; the next step must both raise the flag and delete
    // the figure.
    step(29);
    EXPECT_FALSE(zk::GameManager::getInstance().getGameOver());
    EXPECT_EQ(1, countOf("SplashZelkor"));
    step(1);
    EXPECT_TRUE(zk::GameManager::getInstance().getGameOver());
    EXPECT_EQ(0, countOf("SplashZelkor"));
}

TEST_F(SplashTest, AnyKeyEndsTheGameLoopAndTheSplash) {
    new zk::Splash;
    new zk::SplashZelkor(zk::Vector(60, 13));
    pressKey();
    EXPECT_TRUE(zk::GameManager::getInstance().getGameOver());
    world().update();
    EXPECT_EQ(0, objectCount());
}

TEST_F(SplashTest, RefusedBeforeTheGameManagerStarts) {
    zk::LogManager::getInstance().setLogLevel(10);
    EXPECT_EQ(-1, zk::splash());
    std::vector<std::string> lines = logged();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("splash(): Started.", lines[0]);
    EXPECT_EQ("splash(): Error! Cannot run splash screen until game manger is started.", lines[1]);
    EXPECT_EQ(0, objectCount());
}

// What the splash objects looked like when drawn, step by step.
struct Seen {
    int step;
    bool has_name, has_figure;
    zk::Vector name_pos, name_velocity, figure_pos;
    int name_index = -1;
    int figure_width = 0;
    float figure_speed = 0;
};

// Drawn last in every step, after the world has moved: records the splash objects, and may press a
// key or end the game at a chosen step.
class Watcher : public zk::Object {
  public:
    enum Action { NOTHING, KEY, GAME_OVER };

    Watcher(std::vector<Seen> &init_seen, int init_act_at = -1, Action init_action = NOTHING)
        : seen(init_seen), act_at(init_act_at), action(init_action) {
        setType("Watcher");
        setSolidness(zk::SPECTRAL);
        setAltitude(zk::MAX_ALTITUDE);
        setPosition(zk::Vector(40, 12));
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        int step = zk::GameManager::getInstance().getStepCount();
        // The step count is raised after the step's events, so it is 0 in the first step: act_at 3
        // acts in the fourth step, and the run ends with a count of 4.
        if (step == act_at && action == KEY) pressKey();
        // Raises the flag with no key event, so the splash objects get no key to react to and must
        // still be gone at the end.
        if (step == act_at && action == GAME_OVER) zk::GameManager::getInstance().setGameOver(true);
        return 1;
    }

    int draw() override {
        // One record per pass, even when neither object exists, keeps the index in seen in line
        // with the step number. The objects are looked up by type because splash() makes them
        // itself and hands out no pointer.
        Seen s;
        s.step = zk::GameManager::getInstance().getStepCount();
        zk::WorldManager &world = zk::WorldManager::getInstance();
        zk::ObjectList names = world.objectsOfType("Splash");
        zk::ObjectList figures = world.objectsOfType("SplashZelkor");
        s.has_name = !names.isEmpty();
        s.has_figure = !figures.isEmpty();
        if (s.has_name) {
            zk::Object *p_name = zk::ObjectListIterator(&names).currentObject();
            s.name_pos = p_name->getPosition();
            s.name_velocity = p_name->getVelocity();
            s.name_index = p_name->getAnimation().getIndex();
        }
        if (s.has_figure) {
            zk::Object *p_figure = zk::ObjectListIterator(&figures).currentObject();
            s.figure_pos = p_figure->getPosition();
            s.figure_speed = p_figure->getSpeed();
            zk::Sprite *p_sprite = p_figure->getAnimation().getSprite();
            s.figure_width = p_sprite ? p_sprite->getWidth() : 0;
        }
        seen.push_back(s);
        return 0;
    }

  private:
    // Belongs to the test and must outlive every drawing pass, since draw() appends to it.
    std::vector<Seen> &seen;
    int act_at;
    Action action;
};

// The whole engine, headless, with short steps.
class SplashRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The configuration must be in place before startUp(). Steps of 4 ms make a run of 90
        // steps last about 0.36 s instead of nearly 3 s at 33 ms.
        zktest::useHeadlessConfig(4);
        ASSERT_EQ(0, zk::GameManager::getInstance().startUp());
        zk::LogManager::getInstance().setFlush(true);
        zk::LogManager::getInstance().setLogLevel(10);
    }
    void TearDown() override {
        zk::GameManager::getInstance().shutDown();
        // The manager is a singleton that outlives the test, so a flag left true would carry over
        // into the next one.
        zk::GameManager::getInstance().setGameOver(false);
    }
    static int countOf(const std::string &type) {
        return zk::WorldManager::getInstance().objectsOfType(type).getCount();
    }
};

TEST_F(SplashRunTest, FollowsItsTimelineAndEndsAfterNinetySteps) {
    std::vector<Seen> seen;
    new Watcher(seen);
    ASSERT_EQ(0, zk::splash());
    EXPECT_EQ(90, zk::GameManager::getInstance().getStepCount());
    EXPECT_EQ(0, countOf("Splash"));
    EXPECT_EQ(0, countOf("SplashZelkor"));
    std::vector<std::string> lines = zktest::logMessages("zelkor.log");
    EXPECT_TRUE(zktest::contains(lines, "splash(): Started."));
    EXPECT_TRUE(zktest::contains(lines, "splash(): Finished."));

    // seen[k] is what step k + 1 of the sequence left behind; both are deleted at step 90.
    ASSERT_EQ(90u, seen.size());
    for (int k = 0; k < 89; k++) ASSERT_TRUE(seen[k].has_name) << k;
    EXPECT_FALSE(seen[89].has_name || seen[89].has_figure);
    // Slides in during steps 1 to 14, stops and turns upright at step 15.
    for (int k = 1; k < 14; k++) {
        EXPECT_LT(seen[k].name_pos.getX(), seen[k - 1].name_pos.getX()) << k;
        EXPECT_EQ(0, seen[k].name_index);
        EXPECT_FALSE(seen[k].has_figure);
    }
    EXPECT_EQ(zk::Vector(0, 0), seen[14].name_velocity);
    EXPECT_EQ(1, seen[14].name_index);
    // An exact match: the velocity is cleared in step 15 before that step's move, so step 14 made
    // the last one.
    EXPECT_EQ(seen[13].name_pos, seen[88].name_pos);
    ASSERT_TRUE(seen[14].has_figure);
    // The spot is 24 columns right of the resting name and one row lower: row 12 gives 13, the row
    // used in the figure's own test above.
    zk::Vector end_p(seen[14].name_pos.getX() + 24, seen[14].name_pos.getY() + 1);
    // Flies straight up from step 15 on (it moves in the step that made it), reaches its spot at
    // step 44 and stops there at step 45.
    for (int k = 15; k < 89; k++) {
        EXPECT_TRUE(seen[k].has_figure);
        // Made during step 15, the figure counts its first step in 16, so its 45th and 75th fall
        // on 60 and 90. Landing at step 60, index 59, brings the shift of one column to the left.
        EXPECT_NEAR(end_p.getX() - (k >= 59 ? 1 : 0), seen[k].figure_pos.getX(), 1e-4) << k;
    }
    EXPECT_GT(seen[42].figure_pos.getY(), end_p.getY() + 0.1f);
    EXPECT_NEAR(end_p.getY(), seen[43].figure_pos.getY(), 1e-3);
    EXPECT_GT(seen[43].figure_speed, 0);
    EXPECT_EQ(0, seen[44].figure_speed);
    EXPECT_EQ(seen[44].figure_pos.getY(), seen[88].figure_pos.getY());
    // Lands on its twig at step 60.
    EXPECT_EQ(11, seen[58].figure_width);
    EXPECT_EQ(9, seen[59].figure_width);
}

struct EndCase {
    // Becomes part of the test's name, so googletest needs it unique and free of spaces.
    const char *name;
    // Step count at which the watcher acts; the run then ends with at + 1 steps. The figure
    // appears in step 15, so only an end before that leaves figure_made false.
    int at;
    Watcher::Action action;
    int steps;
    bool figure_made;
};

class SplashEndTest : public SplashRunTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SplashEndTest, EndsAtTheEndOfThatStepWithBothObjectsGone) {
    const EndCase &c = GetParam();
    std::vector<Seen> seen;
    new Watcher(seen, c.at, c.action);
    ASSERT_EQ(0, zk::splash());
    EXPECT_EQ(c.steps, zk::GameManager::getInstance().getStepCount());
    EXPECT_EQ(0, countOf("Splash"));
    EXPECT_EQ(0, countOf("SplashZelkor"));
    bool figure_seen = false;
    for (const Seen &s : seen) figure_seen = figure_seen || s.has_figure;
    EXPECT_EQ(c.figure_made, figure_seen);
}

// Counts 3, 20, 30 and 70 fall in the slide (up to step 14), the flight (steps 15 to 44, twice)
// and the rest after the landing at step 60.
INSTANTIATE_TEST_SUITE_P(Ends, SplashEndTest,
                         ::testing::Values(EndCase{"KeyWhileSliding", 3, Watcher::KEY, 4, false},
                                           EndCase{"KeyWhileFlying", 20, Watcher::KEY, 21, true},
                                           EndCase{"KeyAtRest", 70, Watcher::KEY, 71, true},
                                           EndCase{"GameOverFromElsewhere", 30, Watcher::GAME_OVER, 31,
                                                   true}),
                         [](const ::testing::TestParamInfo<EndCase> &info) { return info.param.name; });

TEST_F(SplashRunTest, RunsAgainWhenCalledTwice) {
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(0, zk::splash());
        // 90 both times: the second run must start its count afresh rather than reach 180, and the
        // flag that ended the first must not end it at once.
        EXPECT_EQ(90, zk::GameManager::getInstance().getStepCount());
    }
}

}  // namespace
