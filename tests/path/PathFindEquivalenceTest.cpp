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
std::vector<Block *> buildRandomWorld(std::mt19937 &rng, int width, int height) {
    std::vector<Block *> walls;
    std::uniform_real_distribution<float> unit(0, 1);
    float density = unit(rng) * 0.45f;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (unit(rng) >= density) continue;
            zk::Vector where(static_cast<float>(x), static_cast<float>(y));
            float kind = unit(rng);
            if (kind < 0.7f) {
                walls.push_back(new Block(where));
            } else if (kind < 0.8f) {
                walls.push_back(new Block(where + zk::Vector(unit(rng) - 0.5f, unit(rng) - 0.5f)));
            } else if (kind < 0.9f) {
                walls.push_back(
                    new Block(where, zk::Box(zk::Vector(-0.5f, -0.5f), 1 + unit(rng) * 2, 1 + unit(rng))));
            } else {
                walls.push_back(new Block(where, zk::SOFT));
            }
        }
    }
    return walls;
}

// One change to the world of the kind a game makes between steps: a wall moves, changes solidness,
// comes, goes, sleeps or wakes, or the traveller changes size.
void changeWorld(std::mt19937 &rng, std::vector<Block *> &walls, Traveller *p_t, int width, int height) {
    std::uniform_real_distribution<float> unit(0, 1);
    zk::Vector anywhere(unit(rng) * width, unit(rng) * height);
    float what = unit(rng);
    if (walls.empty() || what < 0.15f) {
        walls.push_back(new Block(anywhere));
        return;
    }
    size_t i = static_cast<size_t>(unit(rng) * walls.size()) % walls.size();
    Block *p_wall = walls[i];
    if (what < 0.45f) {
        p_wall->setPosition(anywhere);
    } else if (what < 0.6f) {
        p_wall->setSolidness(p_wall->getSolidness() == zk::HARD ? zk::SOFT : zk::HARD);
    } else if (what < 0.7f) {
        p_wall->setSolidness(p_wall->getSolidness() == zk::SPECTRAL ? zk::HARD : zk::SPECTRAL);
    } else if (what < 0.8f) {
        delete p_wall;
        walls.erase(walls.begin() + static_cast<long>(i));
    } else if (what < 0.9f) {
        p_wall->setActive(!p_wall->isActive());
    } else if (what < 0.95f) {
        p_wall->setBox(zk::Box(zk::Vector(-0.5f, -0.5f), 0.5f + unit(rng) * 2, 0.5f + unit(rng) * 2));
    } else {
        p_t->setBox(zk::Box(zk::Vector(-0.5f, -0.5f), 0.2f + unit(rng), 0.2f + unit(rng)));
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

// Blocking that the engine keeps between steps must follow the world: walls that move, change, come
// and go between calls give the same statuses and paths as asking the world afresh every time.
TEST_F(PathFindEquivalenceTest, SameAsThePlainSearchWhileTheWorldChangesBetweenCalls) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> unit(0, 1);
    int found = 0, changes = 0;
    for (int round = 0; round < 150; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(0, world().startUp());
        int width = 4 + static_cast<int>(unit(rng) * 37);
        int height = 4 + static_cast<int>(unit(rng) * 20);
        world().setBoundary(zk::Box(zk::Vector(0, 0), static_cast<float>(width), static_cast<float>(height)));
        std::vector<Block *> walls = buildRandomWorld(rng, width, height);
        auto anywhere = [&]() { return zk::Vector(unit(rng) * (width - 1), unit(rng) * (height - 1)); };
        Traveller *p_t = new Traveller(anywhere());
        p_t->setSolidness(unit(rng) < 0.5f ? zk::HARD : zk::SPECTRAL);

        zk::Vector goal = anywhere();
        zk::PathFind fast(p_t, p_t->getPosition(), goal);
        zktest::ReferencePathFind plain(p_t, p_t->getPosition(), goal);
        ASSERT_EQ(plain.getStart(), fast.getStart());
        const float change_rate = unit(rng) * 0.5f;
        int status = zk::PATH_SEARCHING;
        for (int calls = 0; status == zk::PATH_SEARCHING && calls < 2 * width * height + 10; calls++) {
            if (unit(rng) < change_rate) {
                changeWorld(rng, walls, p_t, width, height);
                changes++;
            }
            status = plain.cycleOnce();
            ASSERT_EQ(status, fast.cycleOnce()) << "call " << calls;
        }
        if (status == zk::PATH_FOUND) found++;
        EXPECT_EQ(plain.getPath().getNodes(), fast.getPath().getNodes());
        world().shutDown();
    }
    EXPECT_GT(found, 40);
    EXPECT_GT(changes, 500);
}

// Blocking is kept from one search to the next while the world stands still, for each size of
// traveller, and a goal inside a wall frees that wall for one search only: many searches in one world,
// by travellers of different sizes and solidness towards goals in the open and inside walls, with the
// world changing now and then between them, match the plain search one by one.
TEST_F(PathFindEquivalenceTest, SameAsThePlainSearchForSearchAfterSearchInOneWorld) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> unit(0, 1);
    int found = 0, into_walls = 0;
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(0, world().startUp());
        // Wider than one block of cells, so that searches cross kept and fresh blocks.
        int width = 20 + static_cast<int>(unit(rng) * 40);
        int height = 10 + static_cast<int>(unit(rng) * 30);
        world().setBoundary(zk::Box(zk::Vector(0, 0), static_cast<float>(width), static_cast<float>(height)));
        std::vector<Block *> walls = buildRandomWorld(rng, width, height);
        auto anywhere = [&]() { return zk::Vector(unit(rng) * (width - 1), unit(rng) * (height - 1)); };
        Traveller *p_small = new Traveller(anywhere());
        p_small->setSolidness(zk::SPECTRAL);
        Traveller *p_wide = new Traveller(anywhere());
        p_wide->setBox(zk::Box(zk::Vector(-0.9f, -0.9f), 1.8f, 1.8f));
        Traveller *p_hard = new Traveller(anywhere());

        for (int search = 0; search < 12; search++) {
            SCOPED_TRACE("search " + std::to_string(search));
            Traveller *p_t = search % 3 == 0 ? p_small : search % 3 == 1 ? p_wide : p_hard;
            zk::Vector goal = anywhere();
            if (!walls.empty() && unit(rng) < 0.4f) {
                goal = walls[static_cast<size_t>(unit(rng) * walls.size()) % walls.size()]->getPosition();
                into_walls++;
            }
            if (unit(rng) < 0.3f) changeWorld(rng, walls, p_small, width, height);
            zk::PathFind fast(p_t, p_t->getPosition(), goal);
            zktest::ReferencePathFind plain(p_t, p_t->getPosition(), goal);
            int status = zk::PATH_SEARCHING;
            for (int calls = 0; status == zk::PATH_SEARCHING && calls < 2 * width * height + 10; calls++) {
                status = plain.cycleOnce();
                ASSERT_EQ(status, fast.cycleOnce()) << "call " << calls;
            }
            if (status == zk::PATH_FOUND) found++;
            EXPECT_EQ(plain.getPath().getNodes(), fast.getPath().getNodes());
        }
        world().shutDown();
    }
    EXPECT_GT(found, 60);
    EXPECT_GT(into_walls, 40);
}
