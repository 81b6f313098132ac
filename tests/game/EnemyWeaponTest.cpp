// Saucers and the hero's weapons: placement, kills and the saucer count rules.

#include "GameFixture.h"

#include "Arrow.h"
#include "Explosion.h"
#include "ResourceManager.h"
#include "Saucer.h"
#include "Sound.h"
#include "Spell.h"
#include "Sword.h"
#include "Wall.h"

#include <SFML/Audio.hpp>

using zktest::GameTest;

namespace {

class EnemyWeaponTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        world().setBoundary(zk::Box(zk::Vector(0, 0), 80, 40));
    }
    // A saucer standing still at where.
    static Saucer *saucerAt(zk::Vector where) {
        Saucer *p_s = new Saucer();
        p_s->setVelocity(zk::Vector(0, 0));
        p_s->setPosition(where);
        return p_s;
    }
};

}  // namespace

TEST_F(EnemyWeaponTest, NewSaucersWithNoHeroStandInsideTheRightEdgeOnFreeSpots) {
    for (int i = 0; i < 40; i++) new Saucer();
    for (zk::Object *p_s : all("Enemy")) {
        // The figure, 5 cells wide and 2 high, whole inside the 80 x 40 world.
        EXPECT_LE(p_s->getPosition().getX(), 77);
        EXPECT_GE(p_s->getPosition().getX(), 3);
        EXPECT_GE(p_s->getPosition().getY(), 4);
        EXPECT_LE(p_s->getPosition().getY(), 38);
        EXPECT_EQ(0, world().getCollisions(p_s, p_s->getPosition()).getCount());
        EXPECT_EQ(zk::Vector(-0.25f, 0), p_s->getVelocity());
    }
}

TEST_F(EnemyWeaponTest, ArrowKillIsReplacedSwordAndSpellKillsAreNot) {
    saucerAt(zk::Vector(20, 10));
    Arrow *p_arrow = new Arrow(zk::Vector(7, 10));
    EXPECT_EQ(-1, world().moveObject(p_arrow, zk::Vector(17, 10)));
    step();
    EXPECT_EQ(1, count("Enemy"));
    EXPECT_EQ(0, count("Arrow"));
    zk::Object *p_new = all("Enemy")[0];
    EXPECT_EQ(77 - Saucer::SPEED, p_new->getPosition().getX()) << "placed at the right edge, then a step";

    // A sword kills the saucer that drifts onto it, and goes with it.
    p_new->setPosition(zk::Vector(30, 20));
    new Sword(zk::Vector(20, 20), zk::Vector(1, 0));
    world().moveObject(p_new, zk::Vector(24, 20));
    step();
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_EQ(0, count("Sword"));

    // A spell crossing three saucers kills them all and flies on.
    saucerAt(zk::Vector(20, 30));
    saucerAt(zk::Vector(30, 30));
    saucerAt(zk::Vector(40, 30));
    Spell *p_spell = new Spell(zk::Vector(7, 30));
    p_spell->setVelocity(zk::Vector(1, 0));
    step(29);
    EXPECT_EQ(0, count("Enemy"));
    EXPECT_EQ(1, count("Spell"));
    step();
    EXPECT_EQ(0, count("Spell")) << "a spell lives 30 steps";
}

TEST_F(EnemyWeaponTest, EscapePastTheLeftEdgeBringsACompanion) {
    Saucer *p_s = saucerAt(zk::Vector(1, 10));
    world().moveObject(p_s, zk::Vector(-3, 10));
    EXPECT_EQ(2, count("Enemy"));
    EXPECT_EQ(77, p_s->getPosition().getX());
    EXPECT_GE(p_s->getPosition().getY(), 4);
    EXPECT_LE(p_s->getPosition().getY(), 38);
}

TEST_F(EnemyWeaponTest, ArrowAgainstAWallLingersThenGoes) {
    Wall *p_wall = new Wall();
    p_wall->setPosition(zk::Vector(30, 10));
    Arrow *p_arrow = new Arrow(zk::Vector(7, 10));
    p_arrow->setVelocity(zk::Vector(1, 0));
    // Each step against the wall adds a registration, so the countdown speeds up.
    step(20);
    ASSERT_EQ(1, count("Arrow")) << "stuck against the wall, counting down";
    EXPECT_EQ(23, p_arrow->getPosition().getX());
    step(20);
    EXPECT_EQ(0, count("Arrow"));
    EXPECT_EQ(1, count("Wall"));
}

TEST_F(EnemyWeaponTest, ArrowOnAFreeRowLeavesTheWorld) {
    Arrow *p_arrow = new Arrow(zk::Vector(60, 10));
    p_arrow->setVelocity(zk::Vector(1, 0));
    step(20);
    EXPECT_EQ(0, count("Arrow"));
}

TEST_F(EnemyWeaponTest, SaucerPressedAgainstAWallStaysAWhileThenComesBackFromTheRight) {
    Wall *p_wall = new Wall();
    p_wall->setPosition(zk::Vector(30, 10));
    Saucer *p_s = new Saucer();
    p_s->setPosition(zk::Vector(45, 10));
    step(60);
    EXPECT_EQ(1, count("Enemy"));
    float x = p_s->getPosition().getX();
    step(10);
    EXPECT_EQ(x, p_s->getPosition().getX());
    EXPECT_LT(x, 45);
    // Held up for long enough, it enters again beyond the right edge, free to move.
    int steps = 0;
    while (p_s->getPosition().getX() < 70 && steps++ < Saucer::STUCK_STEPS + 10) step();
    EXPECT_LE(steps, Saucer::STUCK_STEPS + 10);
    // Placed at the right edge, inside the world, then the same step's move takes a quarter cell off.
    EXPECT_EQ(77 - Saucer::SPEED, p_s->getPosition().getX());
    EXPECT_EQ(1, count("Enemy"));
    EXPECT_EQ(zk::Vector(-0.25f, 0), p_s->getVelocity());
}

TEST_F(EnemyWeaponTest, ArrowMadeInsideAWallHitsItAtOnce) {
    Wall *p_wall = new Wall();
    p_wall->setPosition(zk::Vector(30, 10));
    // Made three cells right of the hero: inside the wall.
    new Arrow(zk::Vector(27, 10));
    EXPECT_EQ(1, count("Explosion"));
    step();
    EXPECT_EQ(0, count("Arrow"));
    EXPECT_EQ(1, count("Wall"));
}

TEST_F(EnemyWeaponTest, EmptyBoundaryStillPlacesASaucer) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 0, 0));
    Saucer *p_s = new Saucer();
    EXPECT_EQ(zk::Vector(3, 4), p_s->getPosition());
    EXPECT_TRUE(wasLogged("Saucer::placeAtStart(): Warning! boundary 0x0 too small."));
}

// A kill shows the explosion where the saucer stood, for one pass of its sprite, and is heard: the
// arrow and the sword with "explode", the spell with "nuke".
TEST_F(EnemyWeaponTest, KillsExplodeWithTheirSound) {
    struct Case {
        const char *weapon;
        const char *sound;
    };
    for (const Case &c : {Case{"Arrow", "explode"}, Case{"Sword", "explode"}, Case{"Spell", "nuke"}}) {
        SCOPED_TRACE(c.weapon);
        for (const char *label : {"explode", "nuke"})
            zk::ResourceManager::getInstance().getSound(label)->stop();
        saucerAt(zk::Vector(20, 10));
        if (std::string(c.weapon) == "Sword") {
            new Sword(zk::Vector(17, 10), zk::Vector(0, 0));
            world().moveObject(all("Enemy")[0], zk::Vector(18, 10));
        } else {
            zk::Object *p_w = std::string(c.weapon) == "Arrow"
                                  ? static_cast<zk::Object *>(new Arrow(zk::Vector(7, 10)))
                                  : new Spell(zk::Vector(7, 10));
            world().moveObject(p_w, zk::Vector(17, 10));
        }
        std::vector<Explosion *> booms = allOf<Explosion>();
        ASSERT_EQ(1u, booms.size());
        EXPECT_EQ(zk::SPECTRAL, booms[0]->getSolidness());
        EXPECT_NEAR(19, booms[0]->getPosition().getX(), 1.5);
        EXPECT_EQ(10, booms[0]->getPosition().getY());
        EXPECT_EQ(sf::Sound::Playing, zk::ResourceManager::getInstance().getSound(c.sound)->getStatus());
        // Three frames, four steps each.
        step(11);
        EXPECT_EQ(1, count("Explosion"));
        step();
        EXPECT_EQ(0, count("Explosion"));
        world().markForDelete(world().getAllObjects(true));
        step();
    }
}
