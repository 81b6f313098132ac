// The hero on the keyboard and the mouse, without a level: moves, the shared attack timer, spells
// and the reticle.

#include "GameFixture.h"

#include "Arrow.h"
#include "Hero.h"
#include "Reticle.h"
#include "Spell.h"
#include "Sword.h"

using zktest::GameTest;

namespace {

// Drives a hero through simulated key, mouse and step events and checks the resulting positions,
// timers and object counts. Each test starts with a new hero at (3, 1) in an 80 by 40 world, with
// both of its timers still running. Tests therefore step 2 times before expecting a move and 30
// times before expecting an attack. What an attack made is found by asking the world for objects
// of that type.
class HeroTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        world().setBoundary(zk::Box(zk::Vector(0, 0), 80, 40));
        // The hero brings its own reticle, which the tests reach through getReticle().
        p_hero = new Hero();
        p_hero->setPosition(zk::Vector(3, 1));
    }
    Hero *p_hero = nullptr;
};

}  // namespace

TEST_F(HeroTest, FreshHeroSettings) {
    EXPECT_EQ("Hero", p_hero->getType());
    EXPECT_EQ(zk::HARD, p_hero->getSolidness());
    EXPECT_EQ(3, p_hero->getHealth());
    EXPECT_EQ(10, p_hero->getMana());
    EXPECT_EQ(2, p_hero->getMoveTimer());
    EXPECT_EQ(30, p_hero->getAttackTimer());
    Reticle *p_reticle = p_hero->getReticle();
    ASSERT_NE(nullptr, p_reticle);
    EXPECT_EQ("Reticle", p_reticle->getType());
    EXPECT_EQ(zk::SPECTRAL, p_reticle->getSolidness());
    EXPECT_EQ(zk::MAX_ALTITUDE, p_reticle->getAltitude());
    // The middle of the 80 by 40 boundary set in SetUp.
    EXPECT_EQ(zk::Vector(40, 20), p_reticle->getPosition());
}

TEST_F(HeroTest, HoldingDTenStepsMovesFiveCells) {
    step(2);
    ASSERT_EQ(0, p_hero->getMoveTimer());
    // A move restarts the timer at 2, so holding the key moves the hero every second step: 10
    // steps take it from column 3 to column 8.
    hold(zk::Keyboard::D, 10);
    EXPECT_EQ(zk::Vector(8, 1), p_hero->getPosition());
}

TEST_F(HeroTest, RowZeroIsRefusedButTheTimerRestarts) {
    step(2);
    key(zk::Keyboard::W, zk::KEY_DOWN);
    EXPECT_EQ(zk::Vector(3, 1), p_hero->getPosition());
    EXPECT_EQ(2, p_hero->getMoveTimer());
}

// A key tapped within one step arrives as pressed and released, never as held: it still moves the
// hero one cell and still casts a spell. A release on its own does nothing.
TEST_F(HeroTest, TapsMoveAndCast) {
    // Enough for both timers to run out, so the releases below are not ignored merely because a
    // timer is still running.
    step(30);
    key(zk::Keyboard::S, zk::KEY_RELEASED);
    key(zk::Keyboard::E, zk::KEY_RELEASED);
    EXPECT_EQ(zk::Vector(3, 1), p_hero->getPosition());
    EXPECT_EQ(0, count("Spell"));

    key(zk::Keyboard::S, zk::KEY_PRESSED);
    key(zk::Keyboard::S, zk::KEY_RELEASED);
    key(zk::Keyboard::E, zk::KEY_PRESSED);
    key(zk::Keyboard::E, zk::KEY_RELEASED);
    // The move and the spell both happen without a step between them, because moving and attacking
    // wait on separate timers.
    EXPECT_EQ(zk::Vector(3, 2), p_hero->getPosition());
    EXPECT_EQ(1, count("Spell"));
    EXPECT_EQ(9, p_hero->getMana());

    // A held key's first step brings both a press and a hold: still one move.
    step(2);
    press(zk::Keyboard::S);
    EXPECT_EQ(zk::Vector(3, 3), p_hero->getPosition());
}

TEST_F(HeroTest, TheThreeAttacksShareOneTimer) {
    mouse(zk::CLICKED, zk::Mouse::LEFT);
    EXPECT_EQ(0, count("Arrow")) << "no attack in the first 30 steps";
    step(30);
    // The left click comes first in each round, so it takes the timer in round one; the 10 steps
    // of the loop are too few for a second attack of any kind.
    for (int i = 0; i < 10; i++) {
        mouse(zk::CLICKED, zk::Mouse::LEFT);
        mouse(zk::CLICKED, zk::Mouse::RIGHT);
        key(zk::Keyboard::E, zk::KEY_DOWN);
        step();
    }
    EXPECT_EQ(1, count("Arrow"));
    EXPECT_EQ(0, count("Sword"));
    EXPECT_EQ(0, count("Spell"));
    EXPECT_EQ(10, p_hero->getMana());
    // PRESSED is not a click.
    step(30);
    mouse(zk::PRESSED, zk::Mouse::RIGHT);
    EXPECT_EQ(0, count("Sword"));
    mouse(zk::CLICKED, zk::Mouse::RIGHT);
    ASSERT_EQ(1, count("Sword"));
}

TEST_F(HeroTest, ArrowStartsRightOfTheHeroAndFliesAtTheReticle) {
    step(30);
    mouse(zk::MOVED, zk::Mouse::UNDEFINED_MOUSE_BUTTON, zk::Vector(3, 9));
    ASSERT_EQ(zk::Vector(3, 9), p_hero->getReticle()->getPosition());
    mouse(zk::CLICKED, zk::Mouse::LEFT);
    Arrow *p_arrow = first<Arrow>();
    ASSERT_NE(nullptr, p_arrow);
    EXPECT_EQ(zk::Vector(6, 1), p_arrow->getPosition());
    // The direction is taken from the hero, not from the arrow's own start: (3, 1) to (3, 9) is
    // straight down, while from (6, 1) it would slant left.
    EXPECT_EQ(zk::Vector(0, 1), p_arrow->getVelocity());
}

TEST_F(HeroTest, SwordAboveTheHero) {
    p_hero->setPosition(zk::Vector(10, 20));
    step(30);
    mouse(zk::MOVED, zk::Mouse::UNDEFINED_MOUSE_BUTTON, zk::Vector(10, 5));
    mouse(zk::CLICKED, zk::Mouse::RIGHT);
    Sword *p_sword = first<Sword>();
    ASSERT_NE(nullptr, p_sword);
    // Three cells from the hero towards the reticle: row 20 - 3 = 17.
    EXPECT_EQ(zk::Vector(10, 17), p_sword->getPosition());
    EXPECT_EQ(zk::Vector(0, 0), p_sword->getVelocity());
    // It stays 11 steps, the one it was made in included.
    step(10);
    EXPECT_EQ(1, count("Sword"));
    step();
    EXPECT_EQ(0, count("Sword"));
}

TEST_F(HeroTest, TheEleventhSpellIsRefused) {
    for (int cast = 1; cast <= 11; cast++) {
        step(30);
        // Counted after the steps and compared as a difference, so spells left from earlier casts
        // do not matter.
        int spells_before = static_cast<int>(allOf<Spell>().size());
        key(zk::Keyboard::E, zk::KEY_DOWN);
        int made = static_cast<int>(allOf<Spell>().size()) - spells_before;
        EXPECT_EQ(cast <= 10 ? 1 : 0, made) << "cast " << cast;
    }
    EXPECT_EQ(0, p_hero->getMana());
    // The 30 steps before the last cast ran the timer down to 0; a successful cast would have set
    // it back to 30.
    EXPECT_EQ(0, p_hero->getAttackTimer()) << "a refused spell does not restart the timer";
}

TEST_F(HeroTest, ClicksAndHoldsDoNotMoveTheReticle) {
    mouse(zk::CLICKED, zk::Mouse::LEFT, zk::Vector(5, 5));
    mouse(zk::PRESSED, zk::Mouse::LEFT, zk::Vector(5, 5));
    EXPECT_EQ(zk::Vector(40, 20), p_hero->getReticle()->getPosition());
    // A moved view shifts where the pointer lands in the world.
    world().setView(zk::Box(zk::Vector(10, 4), 80, 24));
    mouse(zk::MOVED, zk::Mouse::UNDEFINED_MOUSE_BUTTON, zk::Vector(5, 5));
    // The view's corner is added to the pointer's position: (10, 4) + (5, 5) = (15, 9).
    EXPECT_EQ(zk::Vector(15, 9), p_hero->getReticle()->getPosition());
}

TEST_F(HeroTest, QPressedRemovesHeroAndReticle) {
    key(zk::Keyboard::Q, zk::KEY_PRESSED);
    step();
    // The hero is looked up by type because p_hero must not be used once the object is gone.
    EXPECT_EQ(0, count("Hero"));
    EXPECT_EQ(1, count("GameOver"));
    // The reticle is given one step more than the hero to disappear.
    step();
    EXPECT_EQ(0, count("Reticle"));
}
