/*
 * Checks how particles are made, age and leave the world, from single objects up to the general
 * addParticles() and its presets. The inherited fixture starts an 80 x 24 world for each test; the
 * test adds particles, calls step() where time must pass, and reads the result back with all() and
 * countOf(). Tests that check random ranges seed the game's shared generator before adding
 * particles, so a failure can be repeated. Their bounds come from the base value and half the
 * spread either way.
 */
#include "EffectsFixture.h"
#include "EventOut.h"
#include "Firework.h"
#include "GameManager.h"
#include "Particle.h"

#include <cmath>    // std::fabs
#include <set>

namespace {

using zktest::EffectsTest;

class ParticleTest : public EffectsTest {};

// The general form with every spread 0: exactly count particles of the given values.
int plain(int count, zk::Vector position, zk::Vector direction, float size, float speed, int age,
          unsigned char opacity, unsigned char r, unsigned char g, unsigned char b, int particle_class = 0) {
    // Each value is followed by its own spread, except the colour: r, g and b share the single 0
    // after b. The particle class comes last.
    return zk::addParticles(count, 0, position, 0, direction, 0, size, 0, speed, 0, age, 0, opacity, 0, r, g,
                            b, 0, particle_class);
}

TEST_F(ParticleTest, NewParticleIsASpectralCircleAtAltitudeThree) {
    zk::Particle *p = new zk::Particle(7.5f, 4, 99, 10, 20, 30);
    EXPECT_EQ("Particle", p->getType());
    EXPECT_EQ(zk::SPECTRAL, p->getSolidness());
    EXPECT_EQ(3, p->getAltitude());
    EXPECT_EQ(0, p->getId());
    EXPECT_EQ(4, p->getAge());
    zk::Shape shape = p->getShape();
    EXPECT_EQ(zk::CIRCLE, shape.getType());
    EXPECT_EQ(zk::CUSTOM, shape.getColor());
    EXPECT_EQ(10, shape.getR());
    EXPECT_EQ(20, shape.getG());
    EXPECT_EQ(30, shape.getB());
    EXPECT_EQ(99, shape.getOpacity());
    EXPECT_FLOAT_EQ(7.5f, shape.getSize());
    EXPECT_EQ(nullptr, p->getAnimation().getSprite());
}

TEST_F(ParticleTest, SerializationWarnsThenDoesWhatObjectsDo) {
    zk::Particle *p = new zk::Particle(2, 4, 255, 1, 2, 3);
    // Raised from the fixture's level 0 before the two calls whose warnings are looked up in the
    // log below.
    zk::LogManager::getInstance().setLogLevel(1);
    std::string text = p->serialize("ALL");
    EXPECT_NE(std::string::npos, text.find("type:Particle,"));
    zk::Particle *q = new zk::Particle(2, 4, 255, 1, 2, 3);
    // The warning does not stop the work: the call still succeeds and the position is set.
    EXPECT_EQ(0, q->deserialize("pos-x:7,pos-y:5,"));
    EXPECT_EQ(zk::Vector(7, 5), q->getPosition());
    EXPECT_TRUE(wasLogged("Particle::serialize(): Warning!  Particles attributes are not serialized"));
    EXPECT_TRUE(wasLogged("Particle::deserialize(): Warning! Cannot deserialize particles."));
}

// The age drops by one in each step, 3 to 2 to 1, and the particle is gone by the end of the step
// that uses up the last one.
TEST_F(ParticleTest, ParticleOfAgeThreeIsRemovedAtItsThirdStep) {
    new zk::Particle(2, 3, 255, 255, 255, 255);
    step();
    EXPECT_EQ(1, countOf("Particle"));
    EXPECT_EQ(2, all<zk::Particle>("Particle")[0]->getAge());
    step();
    EXPECT_EQ(1, countOf("Particle"));
    step();
    EXPECT_EQ(0, countOf("Particle"));
}

TEST_F(ParticleTest, ParticleLeavingTheWorldIsRemoved) {
    zk::Particle *p = new zk::Particle(2, 100, 255, 255, 255, 255);
    p->setPosition(zk::Vector(79.6f, 5));
    // One step takes x from 79.6 to 80.6, past the right edge at 80. The age of 100 rules out
    // removal by age.
    p->setVelocity(zk::Vector(1, 0));
    step();
    EXPECT_EQ(0, countOf("Particle"));
}

TEST_F(ParticleTest, ParticlesTakeIdZeroAndUseUpNoIds) {
    zk::Object *before = new zk::Object;
    for (int i = 0; i < 5; i++) EXPECT_EQ(0, (new zk::Particle(1, 10, 255, 1, 2, 3))->getId());
    zk::Object *after = new zk::Object;
    // The five particles made in between leave no gap in the numbering.
    EXPECT_EQ(before->getId() + 1, after->getId());
    // After an id set by hand, a particle still hands back the number it took.
    after->setId(500);
    // The hand-set 500 moves the numbering on, so 501 is next. If the particle kept the number it
    // took, the object below would get 502.
    new zk::Particle(1, 10, 255, 1, 2, 3);
    EXPECT_EQ(501, (new zk::Object)->getId());
}

TEST_F(ParticleTest, FireworkOfAgeTenLastsFiveStepsLeavingTwoTrailsPerStep) {
    zk::Firework *f = new zk::Firework(6, 10, 200, 255, 69, 0);
    EXPECT_EQ("Firework", f->getType());
    EXPECT_EQ(zk::Vector(0, 0.01f), f->getAcceleration());
    f->setPosition(zk::Vector(40, 12));

    // Trails live two steps, so after the second step four are alive at a time.
    std::vector<int> trails;
    std::vector<int> fireworks;
    // Seven steps cover the firework's five and the two more its last trails need to vanish.
    for (int i = 0; i < 7; i++) {
        step();
        trails.push_back(countOf("Particle"));
        fireworks.push_back(countOf("Firework"));
    }
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 0, 0, 0}), fireworks);
    // The firework still leaves a pair in its fifth step, the one that removes it. After that step
    // the pairs of steps 4 and 5 are alive, after the sixth only the last pair, after the seventh
    // none.
    EXPECT_EQ((std::vector<int>{2, 4, 4, 4, 4, 2, 0}), trails);
}

TEST_F(ParticleTest, FireworkTrailIsHalfItsSizeAQuarterOfItsAgeAndOpaqueAtItsPosition) {
    zk::Firework *f = new zk::Firework(6, 10, 80, 255, 69, 7);
    f->setPosition(zk::Vector(40, 12));
    step();
    std::vector<zk::Particle *> trail = all<zk::Particle>("Particle");
    ASSERT_EQ(2u, trail.size());
    for (zk::Particle *p : trail) {
        EXPECT_FLOAT_EQ(3, p->getShape().getSize());
        // 10 / 4 in whole numbers is 2. A trail is not aged in the step that makes it, so the full
        // value is still there.
        EXPECT_EQ(2, p->getAge());
        // The firework's own opacity of 80 is not passed on, but its colour is.
        EXPECT_EQ(255, p->getShape().getOpacity());
        EXPECT_EQ(7, p->getShape().getB());
        // The fixture sends the step event before it moves objects, so the trail lies where the
        // firework was put.
        EXPECT_EQ(zk::Vector(40, 12), p->getPosition());
        EXPECT_EQ(0, p->getSpeed());
    }
}

TEST_F(ParticleTest, GeneralFormWithoutSpreadsMakesExactlyWhatItIsGiven) {
    ASSERT_EQ(0, plain(5, zk::Vector(10, 5), zk::Vector(3, 4), 4, 2, 9, 200, 1, 2, 3));
    std::vector<zk::Particle *> made = all<zk::Particle>("Particle");
    ASSERT_EQ(5u, made.size());
    for (zk::Particle *p : made) {
        EXPECT_EQ(zk::Vector(10, 5), p->getPosition());
        // The direction (3, 4) has length 5 and counts only as a direction: 3 / 5 and 4 / 5 times
        // the speed 2 give 1.2 and 1.6.
        EXPECT_NEAR(1.2f, p->getVelocity().getX(), 1e-5);
        EXPECT_NEAR(1.6f, p->getVelocity().getY(), 1e-5);
        EXPECT_EQ(9, p->getAge());
        EXPECT_FLOAT_EQ(4, p->getShape().getSize());
        EXPECT_EQ(200, p->getShape().getOpacity());
        EXPECT_EQ(1, p->getShape().getR());
    }
}

TEST_F(ParticleTest, EverySpreadStaysWithinHalfItsWidthAndVaries) {
    zk::GameManager::getInstance().getRandom().seed(7);
    // Half of each spread goes either way: position 40 +- 2, size 5 +- 1, speed 1 +- 0.2.
    // Whole-number spreads stop one short at the top, so age 20 with spread 10 gives 15 to 24, not
    // 25.
    ASSERT_EQ(0, zk::addParticles(300, 0, zk::Vector(40, 12), 4, zk::Vector(1, 0), 0.5f, 5, 2, 1, 0.4f, 20,
                                  10, 100, 40, 100, 100, 100, 50, 0));
    std::vector<zk::Particle *> made = all<zk::Particle>("Particle");
    ASSERT_EQ(300u, made.size());
    std::set<float> sizes, speeds, xs;
    std::set<int> ages, opacities, reds;
    for (zk::Particle *p : made) {
        zk::Vector pos = p->getPosition();
        EXPECT_TRUE(pos.getX() >= 38 && pos.getX() <= 42 && pos.getY() >= 10 && pos.getY() <= 14)
            << pos.toString();
        zk::Shape s = p->getShape();
        EXPECT_TRUE(s.getSize() >= 4 && s.getSize() <= 6) << s.getSize();
        EXPECT_TRUE(p->getSpeed() >= 0.8f - 1e-5 && p->getSpeed() <= 1.2f + 1e-5) << p->getSpeed();
        // The direction (1 + dx, dy) with |dx|, |dy| at most 0.25.
        zk::Vector d = p->getDirection();
        // The steepest case is dy = 0.25 with dx = -0.25, a slope of 0.25 / 0.75.
        EXPECT_LE(std::fabs(d.getY() / d.getX()), 0.25f / 0.75f + 1e-5);
        EXPECT_TRUE(p->getAge() >= 15 && p->getAge() <= 24) << p->getAge();
        EXPECT_TRUE(s.getOpacity() >= 80 && s.getOpacity() <= 119) << int(s.getOpacity());
        // One colour offset for all three components.
        EXPECT_TRUE(s.getR() >= 75 && s.getR() <= 124) << int(s.getR());
        EXPECT_EQ(s.getR(), s.getG());
        EXPECT_EQ(s.getR(), s.getB());
        sizes.insert(s.getSize());
        speeds.insert(p->getSpeed());
        xs.insert(pos.getX());
        ages.insert(p->getAge());
        opacities.insert(s.getOpacity());
        reds.insert(s.getR());
    }
    // The range checks would also pass if every particle got the plain middle value, so each set
    // must hold more than five different ones.
    for (size_t distinct :
         {sizes.size(), speeds.size(), xs.size(), ages.size(), opacities.size(), reds.size()})
        EXPECT_GT(distinct, 5u);
}

TEST_F(ParticleTest, OpacityWrapsPastTheTopToSmallValues) {
    zk::GameManager::getInstance().getRandom().seed(11);
    ASSERT_EQ(0, zk::addParticles(200, 0, zk::Vector(40, 12), 0, zk::Vector(1, 0), 0, 2, 0, 0.1f, 0, 10, 0,
                                  250, 20, 9, 9, 9, 0, 0));
    int wrapped = 0;
    for (zk::Particle *p : all<zk::Particle>("Particle")) {
        int o = p->getShape().getOpacity();
        // 250 - 10 ... 250 + 9, taken in 8 bits.
        EXPECT_TRUE(o >= 240 || o <= 3) << o;
        wrapped += o <= 3;
    }
    // Without this the test would pass even if no opacity ever went over the top.
    EXPECT_GT(wrapped, 0);
}

TEST_F(ParticleTest, ZeroColourComponentsStayZeroUnderColourSpread) {
    zk::GameManager::getInstance().getRandom().seed(3);
    ASSERT_EQ(0, zk::addParticles(100, 0, zk::Vector(40, 12), 0, zk::Vector(1, 0), 0, 2, 0, 0.1f, 0, 10, 0,
                                  255, 0, 0, 250, 10, 100, 0));
    std::set<int> greens;
    for (zk::Particle *p : all<zk::Particle>("Particle")) {
        zk::Shape s = p->getShape();
        // A component given as 0 takes no offset at all; clamping alone would let it rise to 49.
        EXPECT_EQ(0, s.getR());
        // Clamped, not wrapped: 250 + up to 49 stays 255.
        EXPECT_GE(s.getG(), 200);
        // 10 - 50 ... 10 + 49, clamped at 0.
        EXPECT_LE(s.getB(), 59);
        greens.insert(s.getG());
    }
    // Offsets of 5 and more all end at 255, so the clamp must show up among 100 particles.
    EXPECT_TRUE(greens.count(255));
}

TEST_F(ParticleTest, RandomDirectionKeepsTheSpeed) {
    zk::GameManager::getInstance().getRandom().seed(5);
    // A direction of (0, 0) asks for a random one for each particle, while the speed stays as
    // given.
    ASSERT_EQ(0, plain(50, zk::Vector(40, 12), zk::Vector(0, 0), 2, 0.5f, 10, 255, 1, 1, 1));
    std::set<float> xs;
    for (zk::Particle *p : all<zk::Particle>("Particle")) {
        EXPECT_NEAR(0.5f, p->getVelocity().getMagnitude(), 1e-5);
        xs.insert(p->getDirection().getX());
    }
    EXPECT_GT(xs.size(), 10u);
}

TEST_F(ParticleTest, CountSpreadVariesTheNumberByUpToHalfEitherWay) {
    zk::GameManager::getInstance().getRandom().seed(9);
    std::set<int> counts;
    for (int i = 0; i < 40; i++) {
        // No step runs between the calls, so particles pile up and each call is measured by the
        // difference.
        int before = countOf("Particle");
        ASSERT_EQ(0, zk::addParticles(10, 4, zk::Vector(40, 12), 0, zk::Vector(1, 0), 0, 2, 0, 0.1f, 0, 100,
                                      0, 255, 0, 1, 1, 1, 0, 0));
        int made = countOf("Particle") - before;
        // 10 with a spread of 4 gets an offset from -2 to +1.
        EXPECT_TRUE(made >= 8 && made <= 11) << made;
        counts.insert(made);
    }
    EXPECT_GT(counts.size(), 2u);
}

TEST_F(ParticleTest, ClassOneMakesFireworks) {
    ASSERT_EQ(0, plain(3, zk::Vector(40, 12), zk::Vector(0, -1), 2, 0.3f, 10, 255, 255, 0, 0, 1));
    EXPECT_EQ(3, countOf("Firework"));
}

TEST_F(ParticleTest, UnknownClassIsRefusedAndMakesNothing) {
    EXPECT_EQ(-1, plain(3, zk::Vector(40, 12), zk::Vector(0, -1), 2, 0.3f, 10, 255, 255, 0, 0, 2));
    // The class is refused before the first particle is made, so no part of the batch is left
    // behind.
    EXPECT_EQ(0, objectCount());
    EXPECT_TRUE(wasLogged("addParticles(): Type 2 not defined."));
}

TEST_F(ParticleTest, AbsurdCountIsRefusedBeforeMakingAnything) {
    EXPECT_EQ(-1, zk::addParticles(2000000000, 0, zk::Vector(40, 12), 0, zk::Vector(1, 0), 0, 2, 0, 0.1f, 0,
                                   10, 0, 255, 0, 1, 1, 1, 0, 0));
    // A puff has 20 particles at scale 1, so this asks for about 2e31, more than an int can hold.
    // It must be refused like the plain count above.
    EXPECT_EQ(-1, zk::addParticles(zk::PUFF, zk::Vector(40, 12), 1e30f));
    EXPECT_EQ(0, objectCount());
    EXPECT_TRUE(wasLogged("addParticles(): Error! 2000000000 particles requested, at most 1000000."));
}

// What one preset makes at scale 1 with its own colour.
struct PresetCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    int effect;
    const char *type;
    // Both bounds are included.
    int min_count, max_count;
    // 0 skips the size check.
    float size;
    float min_speed, max_speed;
    // A negative r skips the check of all three components.
    int r, g, b;  // -1: varies
};

class PresetTest : public EffectsTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetTest, MakesItsTableOfParticles) {
    const PresetCase &c = GetParam();
    zk::GameManager::getInstance().getRandom().seed(21);
    ASSERT_EQ(0, zk::addParticles(c.effect, zk::Vector(40, 12), 1.0f, zk::CUSTOM));
    // Fireworks are particles too, so one pointer type serves every row.
    std::vector<zk::Particle *> made = all<zk::Particle>(c.type);
    int n = static_cast<int>(made.size());
    EXPECT_TRUE(n >= c.min_count && n <= c.max_count) << n;
    // Counting the whole world shows that the preset made nothing of another type.
    EXPECT_EQ(n, objectCount());
    for (zk::Particle *p : made) {
        zk::Shape s = p->getShape();
        if (c.size > 0) {
            EXPECT_FLOAT_EQ(c.size, s.getSize());
        }
        EXPECT_TRUE(p->getSpeed() >= c.min_speed - 1e-5 && p->getSpeed() <= c.max_speed + 1e-5)
            << p->getSpeed();
        if (c.r >= 0) {
            EXPECT_EQ(c.r, s.getR());
            EXPECT_EQ(c.g, s.getG());
            EXPECT_EQ(c.b, s.getB());
        }
        EXPECT_EQ(zk::Vector(40, 12), p->getPosition());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presets, PresetTest,
    ::testing::Values(
        // 20 of grey around 128, rising at 0.2 +- 0.025.
        PresetCase{"Puff", zk::PUFF, "Particle", 20, 20, 0, 0.175f, 0.225f, -1, -1, -1},
        // 50 +- 10 orange, 0.1 +- 0.05 in every direction.
        PresetCase{"Burst", zk::BURST, "Particle", 40, 59, 1.5f, 0.05f, 0.15f, 255, 69, 0},
        // 50 pink, every one at exactly 0.1.
        PresetCase{"Ring", zk::RING, "Particle", 50, 50, 2.5f, 0.1f, 0.1f, 255, 20, 147},
        // 4 +- 2 fireworks at 0.133 +- 0.067.
        PresetCase{"Rocket", zk::ROCKET, "Firework", 2, 6, 2, 0.0667f, 0.2f, -1, -1, -1}),
    [](const ::testing::TestParamInfo<PresetCase> &info) { return info.param.name; });

TEST_F(ParticleTest, PuffIsGreyRisingAndScales) {
    zk::GameManager::getInstance().getRandom().seed(4);
    ASSERT_EQ(0, zk::addParticles(zk::PUFF, zk::Vector(40, 12), 2.0f, zk::CUSTOM));
    std::vector<zk::Particle *> made = all<zk::Particle>("Particle");
    // The scale multiplies the number: 20 at scale 1 become 40.
    EXPECT_EQ(40u, made.size());
    for (zk::Particle *p : made) {
        zk::Shape s = p->getShape();
        EXPECT_EQ(s.getR(), s.getG());
        EXPECT_TRUE(s.getR() >= 103 && s.getR() <= 152) << int(s.getR());
        // y grows downwards, so rising means a negative y speed.
        EXPECT_LT(p->getVelocity().getY(), 0);
        // 40 +- 5 steps.
        EXPECT_TRUE(p->getAge() >= 35 && p->getAge() <= 44) << p->getAge();
    }
}

TEST_F(ParticleTest, NamedColourReplacesThePresetsColourAndOthersKeepIt) {
    ASSERT_EQ(0, zk::addParticles(zk::RING, zk::Vector(40, 12), 1.0f, zk::BLUE));
    // 9 stands for no named colour, so this ring keeps its own pink.
    ASSERT_EQ(0, zk::addParticles(zk::RING, zk::Vector(40, 12), 1.0f, static_cast<zk::Color>(9)));
    std::vector<zk::Particle *> made = all<zk::Particle>("Particle");
    ASSERT_EQ(100u, made.size());
    for (int i = 0; i < 100; i++) {
        zk::Shape s = made[i]->getShape();
        // Relies on the list keeping the order of creation: the first 50 are the blue ring.
        if (i < 50) {
            EXPECT_EQ(0, s.getR());
            EXPECT_EQ(255, s.getB());
        } else {
            EXPECT_EQ(255, s.getR());
            EXPECT_EQ(147, s.getB());
        }
    }
}

TEST_F(ParticleTest, UnknownPresetMakesNothing) {
    // An unknown preset is no error and returns 0, unlike an unknown particle class, which returns
    // -1.
    EXPECT_EQ(0, zk::addParticles(4, zk::Vector(40, 12), 1.0f, zk::RED));
    EXPECT_EQ(0, zk::addParticles(-1, zk::Vector(40, 12), 1.0f, zk::RED));
    EXPECT_EQ(0, objectCount());
}

}  // namespace
