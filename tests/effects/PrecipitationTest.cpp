/*
 * Checks falling and drifting particles in two ways: in bulk, as addParticles() fills an 80 x 24
 * world with them, and singly, as steps move one particle across or out of that world. Two tables
 * of cases drive the parameterised tests, one for the look of each kind and one for re-entry at
 * each edge. Places, sizes and wobble are random, so the tests check ranges and numbers of
 * distinct values, and several seed the game's generator first to be repeatable. The last test
 * takes away the world's size and then the display's grid.
 */
#include "EffectsFixture.h"
#include "GameManager.h"
#include "Particle.h"
#include "Precipitation.h"

#include <cmath>    // std::fabs
#include <set>

namespace {

using zktest::EffectsTest;

class PrecipitationTest : public EffectsTest {};

// What one kind makes over the 80 x 24 world at density 1.
struct KindCase {
    const char *name;
    int kind;
    // The world has 1920 cells, so 32 means one particle to 60 cells and 16 one to 120.
    int count;
    int altitude;
    bool wobble;
    // One level is enough for the colour, as red and blue are expected to be equal.
    int grey;
    int opacity;
};

class PrecipitationKindTest : public EffectsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrecipitationKindTest, FillsTheWorldFromItsTable) {
    const KindCase &c = GetParam();
    zk::GameManager::getInstance().getRandom().seed(17);
    // CUSTOM leaves the kind its own colour, which the table's grey relies on; a named colour
    // would replace it.
    ASSERT_EQ(0, zk::addParticles(c.kind, zk::DIR_DOWN, 1.0f, zk::CUSTOM));
    std::vector<zk::Precipitation *> made = all<zk::Precipitation>("Precipitation");
    ASSERT_EQ(static_cast<size_t>(c.count), made.size());
    std::set<float> sizes;
    for (zk::Precipitation *p : made) {
        zk::Shape s = p->getShape();
        EXPECT_EQ(c.altitude, p->getAltitude());
        EXPECT_EQ(c.wobble, p->getWobble());
        EXPECT_EQ(c.grey, s.getR());
        EXPECT_EQ(c.grey, s.getB());
        EXPECT_EQ(c.opacity, s.getOpacity());
        EXPECT_EQ(0, p->getVelocity().getX());
        float speed = p->getVelocity().getY();
        switch (c.kind) {
            case zk::FLAKES:
                EXPECT_FLOAT_EQ(0.25f, speed);
                EXPECT_TRUE(s.getSize() >= 3 && s.getSize() <= 4.91f) << s.getSize();
                break;
            case zk::STREAKS:
                EXPECT_FLOAT_EQ(0.75f, speed);
                EXPECT_FLOAT_EQ(3, s.getSize());
                break;
            default:
                // 1/c and 20/c for one c from 4 to 13: slower stars are smaller.
                EXPECT_TRUE(speed >= 1 / 13.f - 1e-5 && speed <= 0.25f + 1e-5) << speed;
                // Size follows speed: c = 4 gives speed 0.25 and size 5, c = 13 gives about 0.077
                // and 1.54.
                EXPECT_NEAR(20 * speed, s.getSize(), 1e-4);
                break;
        }
        sizes.insert(s.getSize());
        // Anywhere in the world, up to nine columns beyond its right edge.
        zk::Vector pos = p->getPosition();
        EXPECT_TRUE(pos.getX() >= 0 && pos.getX() < 90 && pos.getY() >= 0 && pos.getY() < 24)
            << pos.toString();
    }
    // Streaks all have size 3, so only the other kinds can show a spread of sizes.
    if (c.kind != zk::STREAKS) {
        EXPECT_GT(sizes.size(), 1u);
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PrecipitationKindTest,
                         ::testing::Values(KindCase{"Flakes", zk::FLAKES, 32, 4, true, 255, 128},
                                           KindCase{"Streaks", zk::STREAKS, 32, 4, false, 128, 128},
                                           KindCase{"Starfield", zk::STARFIELD, 16, 0, false, 255, 255}),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return info.param.name; });

TEST_F(PrecipitationTest, DirectionSetsTheVelocityAndDensityTheCount) {
    // Indexed by the direction constant, so the entries must stay in the order up, down, left,
    // right. Up is negative because y grows downwards.
    const zk::Vector expected[] = {zk::Vector(0, -0.75f), zk::Vector(0, 0.75f), zk::Vector(-0.75f, 0),
                                   zk::Vector(0.75f, 0)};
    for (int direction = zk::DIR_UP; direction <= zk::DIR_RIGHT; direction++) {
        ASSERT_EQ(0, zk::addParticles(zk::STREAKS, direction, 0.5f, zk::CUSTOM));
        std::vector<zk::Precipitation *> made = all<zk::Precipitation>("Precipitation");
        // Half the density gives half of the 32 streaks made at density 1.
        ASSERT_EQ(16u, made.size());
        for (zk::Precipitation *p : made) {
            EXPECT_NEAR(expected[direction].getX(), p->getVelocity().getX(), 1e-6) << direction;
            EXPECT_NEAR(expected[direction].getY(), p->getVelocity().getY(), 1e-6) << direction;
        }
        // Marked objects leave the world only in update(). Without both calls the second direction
        // would find 32 particles, half of them with the first direction's velocity.
        world().markForDelete(world().getAllObjects());
        world().update();
    }
}

TEST_F(PrecipitationTest, NamedColourReplacesTheKindsColour) {
    ASSERT_EQ(0, zk::addParticles(zk::FLAKES, zk::DIR_DOWN, 1.0f, zk::RED));
    for (zk::Precipitation *p : all<zk::Precipitation>("Precipitation")) {
        EXPECT_EQ(255, p->getShape().getR());
        // Flakes are white by default, with red already at 255, so it is the zero green that
        // proves the colour was replaced.
        EXPECT_EQ(0, p->getShape().getG());
    }
}

TEST_F(PrecipitationTest, UnknownDirectionIsRefusedAndUnknownKindMakesNothing) {
    // A bad direction is an error with a log line, while a bad kind below returns 0 like a success
    // and merely creates nothing.
    EXPECT_EQ(-1, zk::addParticles(zk::FLAKES, 4, 1.0f, zk::CUSTOM));
    EXPECT_TRUE(wasLogged("addParticles(): Error! Direction 4 not supported."));
    EXPECT_EQ(0, zk::addParticles(3, zk::DIR_DOWN, 1.0f, zk::CUSTOM));
    EXPECT_EQ(0, zk::addParticles(-1, zk::DIR_DOWN, 1.0f, zk::CUSTOM));
    EXPECT_EQ(0, objectCount());
}

TEST_F(PrecipitationTest, AbsurdDensityIsRefused) {
    // At 32 flakes per unit of density this asks for 32 billion objects, more than a 32-bit int
    // can count, so the refusal has to come before the first is created.
    EXPECT_EQ(-1, zk::addParticles(zk::FLAKES, zk::DIR_DOWN, 1e9f, zk::CUSTOM));
    EXPECT_EQ(0, objectCount());
}

// Where a particle leaving through one edge comes back: x and y each in [low, high).
struct ReentryCase {
    const char *name;
    int direction;
    // The start already lies 0.2 beyond the edge and the velocity points further out, so a single
    // step is enough to trigger the re-entry.
    zk::Vector start, velocity;
    float x_low, x_high, y_low, y_high;
};

class ReentryTest : public EffectsTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(ReentryTest, ComesBackJustBeyondTheOppositeEdge) {
    const ReentryCase &c = GetParam();
    zk::GameManager::getInstance().getRandom().seed(23);
    zk::Precipitation *p = new zk::Precipitation(3, c.direction, 128, 255, 255, 255);
    std::set<float> across;
    for (int i = 0; i < 50; i++) {
        // Re-entry moves the particle to the far side, so it is put back each turn to leave
        // through the same edge again.
        p->setPosition(c.start);
        p->setVelocity(c.velocity);
        step();
        zk::Vector pos = p->getPosition();
        // The whole row or column it may land on, plus up to one cell of pixels.
        EXPECT_TRUE(pos.getX() >= c.x_low && pos.getX() < c.x_high) << pos.toString();
        EXPECT_TRUE(pos.getY() >= c.y_low && pos.getY() < c.y_high) << pos.toString();
        // Collects the coordinate that runs along the edge: x for up and down, y for left and
        // right. More than ten different values in fifty turns show that the place is drawn anew
        // and not kept from the start.
        across.insert(c.direction <= zk::DIR_DOWN ? pos.getX() : pos.getY());
    }
    EXPECT_GT(across.size(), 10u);
    // The same object is moved each time; re-entry neither deletes it nor adds another.
    EXPECT_EQ(1, countOf("Precipitation"));
}

// The ranges across the edge are five cells deep. Going down, 24.2 becomes 25.2 and the particle
// returns with y from -4 to below 1; going up, it returns from 24 to below 29.
INSTANTIATE_TEST_SUITE_P(
    Directions, ReentryTest,
    ::testing::Values(
        ReentryCase{"Down", zk::DIR_DOWN, zk::Vector(10, 24.2f), zk::Vector(0, 1), 0, 81, -4, 1},
        ReentryCase{"Up", zk::DIR_UP, zk::Vector(10, -0.2f), zk::Vector(0, -1), 0, 81, 24, 29},
        ReentryCase{"Left", zk::DIR_LEFT, zk::Vector(-0.2f, 5), zk::Vector(-1, 0), 80, 85, 0, 25},
        ReentryCase{"Right", zk::DIR_RIGHT, zk::Vector(80.2f, 5), zk::Vector(1, 0), -4, 1, 0, 25}),
    [](const ::testing::TestParamInfo<ReentryCase> &info) { return info.param.name; });

TEST_F(PrecipitationTest, UnknownDirectionStaysOutsideWithAWarning) {
    // Must come before step(), which is when the warning is logged.
    zk::LogManager::getInstance().setLogLevel(1);
    zk::Precipitation *p = new zk::Precipitation(3, 7, 128, 255, 255, 255);
    p->setPosition(zk::Vector(10, 24.2f));
    p->setVelocity(zk::Vector(0, 1));
    step();
    // Just the ordinary move, 24.2 + 1, with no re-entry after it.
    EXPECT_NEAR(25.2f, p->getPosition().getY(), 1e-5);
    EXPECT_TRUE(wasLogged("Precipitation::eventHandler(): warning! Direction 7 not supported."));
}

TEST_F(PrecipitationTest, NeverAges) {
    new zk::Precipitation(3, zk::DIR_DOWN, 128, 255, 255, 255);
    step(50);
    EXPECT_EQ(1, countOf("Precipitation"));
}

TEST_F(PrecipitationTest, WobbleKeepsEachComponentWithinAQuarterOfTheFirstSpeed) {
    zk::GameManager::getInstance().getRandom().seed(31);
    zk::Precipitation *p = new zk::Precipitation(3, zk::DIR_DOWN, 128, 255, 255, 255);
    p->setPosition(zk::Vector(40, 0));
    p->setVelocity(zk::Vector(0, 0.25f));
    p->setWobble(true);
    std::set<float> xs;
    for (int i = 0; i < 300; i++) {
        // Keep it in the middle of the world, so only the wobble changes the velocity.
        p->setPosition(zk::Vector(40, 12));
        step();
        zk::Vector v = p->getVelocity();
        // The limit is relative to the first speed, not the current one, so changes cannot add up
        // over 300 steps. With 0.25 at the start, x stays within 0.0625 of zero and y between
        // 0.1875 and 0.3125.
        EXPECT_LE(std::fabs(v.getX()) / 0.25f, 0.25f + 1e-5) << v.toString();
        EXPECT_LE(std::fabs(v.getY() - 0.25f) / 0.25f, 0.25f + 1e-5) << v.toString();
        xs.insert(v.getX());
    }
    // Guards against a wobble that does nothing, which would pass the limits above with a single
    // value.
    EXPECT_GT(xs.size(), 20u);

    // The counterpart: without setWobble(true) a step leaves the velocity exactly as it was set.
    zk::Precipitation *still = new zk::Precipitation(3, zk::DIR_RIGHT, 128, 255, 255, 255);
    still->setVelocity(zk::Vector(0.5f, 0));
    still->setPosition(zk::Vector(40, 12));
    step();
    EXPECT_EQ(zk::Vector(0.5f, 0), still->getVelocity());
}

TEST_F(PrecipitationTest, ZeroSizedWorldOrCellGivesNoCrash) {
    world().setBoundary(zk::Box(zk::Vector(0, 0), 0, 0));
    // No area means a count of zero, which is a success and not an error.
    EXPECT_EQ(0, zk::addParticles(zk::FLAKES, zk::DIR_DOWN, 1.0f, zk::CUSTOM));
    EXPECT_EQ(0, objectCount());
    zk::Precipitation *p = new zk::Precipitation(3, zk::DIR_DOWN, 128, 255, 255, 255);
    EXPECT_LT(p->getPosition().getY(), 1);
    EXPECT_LT(p->getPosition().getX(), 11);
    p->setVelocity(zk::Vector(0, 1));
    // Moving down leaves a world of no height, so these steps go through re-entry with no rows or
    // columns to choose from.
    step(3);

    // A grid of no cells: the cell size is a division by zero.
    zk::DisplayManager::getInstance().shutDown();
    // The display is restarted around the new configuration so that it comes up with the zero
    // grid. The world then gets its 80 x 24 size again, which leaves the cell size as the only odd
    // value.
    zktest::useConfig("headless:true,\nwindow_horizontal_chars:0,\nwindow_vertical_chars:0,\n");
    zk::Config::getInstance().loadConfig();
    ASSERT_EQ(0, zk::DisplayManager::getInstance().startUp());
    world().setBoundary(zk::Box(zk::Vector(0, 0), 80, 24));
    zk::Precipitation *q = new zk::Precipitation(3, zk::DIR_DOWN, 128, 255, 255, 255);
    zk::Vector pos = q->getPosition();
    // Without a cell size there is no offset within a cell, so positions are whole numbers. A NaN
    // would fail here too, as it equals nothing.
    EXPECT_EQ(pos.getX(), static_cast<int>(pos.getX()));
    EXPECT_EQ(pos.getY(), static_cast<int>(pos.getY()));
    q->setPosition(zk::Vector(5, 24.2f));
    q->setVelocity(zk::Vector(0, 1));
    step();
    // The step takes it to 25.2, past the bottom, and it returns at row 0 or above; the part of a
    // cell that lets y come close to 1 in the re-entry table is absent.
    EXPECT_LE(q->getPosition().getY(), 0);
}

}  // namespace
