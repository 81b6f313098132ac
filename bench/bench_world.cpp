// The world's cost per step as it grows: N HARD movers among N/2 HARD walls, at a fixed density.

#include "EventCollision.h"
#include "EventOut.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cmath>  // std::sqrt
#include <random>
#include <vector>

namespace {

// Turns round when it runs into something or leaves the world, so the world stays busy and dense.
class Mover : public zk::Object {
  public:
    Mover() { setType("Mover"); }
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::COLLISION_EVENT || p_event->getType() == zk::OUT_EVENT) {
            zk::Vector d = getDirection();
            setDirection(zk::Vector(-d.getX(), -d.getY()));
            return 1;
        }
        return 0;
    }
};

class Wall : public zk::Object {
  public:
    Wall() { setType("Wall"); }
};

// About 12 cells of world per object, as in a busy game screen.
const float CELLS_PER_OBJECT = 12;

struct World {
    std::vector<Mover *> movers;
    float side = 0;

    explicit World(int n) {
        zk::WorldManager &world = zk::WorldManager::getInstance();
        world.startUp();
        side = std::sqrt(CELLS_PER_OBJECT * (n + n / 2));
        world.setBoundary(zk::Box(zk::Vector(0, 0), side, side));
        world.setView(zk::Box(zk::Vector(0, 0), 80, 24));
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> place(1, side - 1);
        std::uniform_real_distribution<float> turn(-1, 1);
        for (int i = 0; i < n / 2; i++) {
            Wall *p_wall = new Wall;
            p_wall->setPosition(zk::Vector(place(rng), place(rng)));
        }
        for (int i = 0; i < n; i++) {
            Mover *p_mover = new Mover;
            p_mover->setPosition(zk::Vector(place(rng), place(rng)));
            zk::Vector d(turn(rng), turn(rng));
            d.normalize();
            p_mover->setDirection(d);
            p_mover->setSpeed(0.25f);
            movers.push_back(p_mover);
        }
    }
    ~World() { zk::WorldManager::getInstance().shutDown(); }
};

// Arguments: N, and 1 for the spatial index or 0 for a scan of the whole set per query.
void BM_WorldUpdate(benchmark::State &state) {
    World w(static_cast<int>(state.range(0)));
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.getSceneGraph().setSpatialIndex(state.range(1) != 0);
    for (auto _ : state) world.update();
    state.counters["objects"] = static_cast<double>(state.range(0) + state.range(0) / 2);
}

// Every mover asks once where it would collide one step ahead: the queries of one step.
void BM_GetCollisions(benchmark::State &state) {
    World w(static_cast<int>(state.range(0)));
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.getSceneGraph().setSpatialIndex(state.range(1) != 0);
    long found = 0;
    for (auto _ : state) {
        for (Mover *p_mover : w.movers)
            found += world.getCollisions(p_mover, p_mover->predictPosition()).getCount();
    }
    benchmark::DoNotOptimize(found);
    state.counters["queries"] = static_cast<double>(w.movers.size());
}

}  // namespace

BENCHMARK(BM_WorldUpdate)
    ->ArgNames({"N", "indexed"})
    ->ArgsProduct({{100, 1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCollisions)
    ->ArgNames({"N", "indexed"})
    ->ArgsProduct({{100, 1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
