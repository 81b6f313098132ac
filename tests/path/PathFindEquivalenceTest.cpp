// The engine's search against the plain transcription on random worlds: the same status after every
// call, the same path, the same start and end.

#include "PathFixture.h"
#include "ReferencePathFind.h"

#include <random>

using zktest::Block;
using zktest::Traveller;

namespace {

class PathFindEquivalenceTest : public zktest::PathTest {};

// A random world: walls at a random density, some wider or off the grid points, some SOFT.
void buildRandomWorld(std::mt19937 &rng, int width, int height) {
    std::uniform_real_distribution<float> unit(0, 1);
    float density = unit(rng) * 0.45f;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (unit(rng) >= density) continue;
            zk::Vector where(static_cast<float>(x), static_cast<float>(y));
            float kind = unit(rng);
            if (kind < 0.7f) {
                new Block(where);
            } else if (kind < 0.8f) {
                new Block(where + zk::Vector(unit(rng) - 0.5f, unit(rng) - 0.5f));
            } else if (kind < 0.9f) {
                new Block(where, zk::Box(zk::Vector(-0.5f, -0.5f), 1 + unit(rng) * 2, 1 + unit(rng)));
            } else {
                new Block(where, zk::SOFT);
            }
        }
    }
}

}  // namespace

TEST_F(PathFindEquivalenceTest, SameStatusesAndPathsAsThePlainSearchOnRandomWorlds) {
    std::mt19937 rng(20240607);
    std::uniform_real_distribution<float> unit(0, 1);
    int found = 0, not_found = 0;
    for (int round = 0; round < 300; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(0, world().startUp());
        int width = 4 + static_cast<int>(unit(rng) * 27);
        int height = 4 + static_cast<int>(unit(rng) * 17);
        world().setBoundary(zk::Box(zk::Vector(0, 0), static_cast<float>(width), static_cast<float>(height)));
        buildRandomWorld(rng, width, height);

        auto anywhere = [&]() { return zk::Vector(unit(rng) * (width - 1), unit(rng) * (height - 1)); };
        Traveller *p_t = new Traveller(anywhere());
        p_t->setSolidness(zk::SPECTRAL);
        float size = unit(rng);
        if (size < 0.2f) p_t->setBox(zk::Box(zk::Vector(-0.2f, -0.2f), 0.4f, 0.4f));
        if (size > 0.85f) p_t->setBox(zk::Box(zk::Vector(-0.9f, -0.9f), 1.8f, 1.8f));
        zk::Vector goal = anywhere();
        Block *p_target = nullptr;
        if (unit(rng) < 0.25f) {
            p_target = new Block(goal, zk::Box(zk::Vector(-1, -1), 1 + unit(rng) * 3, 1 + unit(rng) * 3));
        }

        zk::PathFind fast(p_t, p_t->getPosition(), goal);
        zktest::ReferencePathFind plain(p_t, p_t->getPosition(), goal);
        fast.setTarget(p_target);
        plain.setTarget(p_target);
        ASSERT_EQ(plain.getStart(), fast.getStart());

        const int limit = 2 * width * height + 10;
        int status = zk::PATH_SEARCHING, calls = 0;
        for (; status == zk::PATH_SEARCHING && calls < limit; calls++) {
            status = plain.cycleOnce();
            ASSERT_EQ(status, fast.cycleOnce()) << "call " << calls;
        }
        ASSERT_NE(zk::PATH_SEARCHING, status);
        (status == zk::PATH_FOUND ? found : not_found)++;
        // And on after the end, as a search whose object keeps it would be.
        for (int extra = 0; extra < 3; extra++) ASSERT_EQ(plain.cycleOnce(), fast.cycleOnce());
        EXPECT_EQ(plain.getPath().getNodes(), fast.getPath().getNodes());
        EXPECT_EQ(plain.getEnd(), fast.getEnd());
        world().shutDown();
    }
    // Both outcomes were exercised.
    EXPECT_GT(found, 100);
    EXPECT_GT(not_found, 20);
}
