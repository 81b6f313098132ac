// Whole path searches, from construction to the found path, on three worlds: an empty 80x40 world,
// the game's 80x40 maze level, and a 400x200 world with random one-cell walls. Each world is searched
// by the engine's PathFind and by the plain transcription that scans its open and closed lists from
// end to end (the one the tests compare the engine against), so the figures say what the priority
// queue, the per-node flags and the per-expansion blocking cache buy.

#include "LogManager.h"
#include "Object.h"
#include "PathFind.h"
#include "ReferencePathFind.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>  // mkdtemp, setenv, unsetenv
#include <random>
#include <unistd.h>  // chdir, rmdir

namespace {

class Wall : public zk::Object {
  public:
    Wall(zk::Vector where, zk::Box box) {
        setType("Wall");
        setPosition(where);
        setBox(box);
    }
};

class Mover : public zk::Object {
  public:
    explicit Mover(zk::Vector where) {
        setType("Mover");
        setPosition(where);
    }
};

enum WorldKind { EMPTY = 0, GAME_MAZE = 1, RANDOM_WALLS = 2 };

// The game's level: an 8x8 grid of 10x5 blocks over the 80x40 world, each 'W' a wall filling its
// block, placed where the game puts it ((1 + 10x, 1 + 5y)). From the hero's spot to the objective's.
const char *const GAME_LEVEL[8] = {"H.WWWWWW", "W..WWW..", "WW..W..W", "WWW...WW",
                                   "WWWW.WWW", "WW...WWW", "W..W.WWW", "..WW...T"};

struct Scene {
    zk::Vector from;
    zk::Vector to;
};

Scene buildWorld(WorldKind kind) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.startUp();
    const zk::Box one_cell(zk::Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    switch (kind) {
        case EMPTY:
            world.setBoundary(zk::Box(zk::Vector(0, 0), 80, 40));
            return {zk::Vector(1, 1), zk::Vector(78, 38)};
        case GAME_MAZE:
            world.setBoundary(zk::Box(zk::Vector(0, 0), 80, 40));
            for (int y = 0; y < 8; y++) {
                for (int x = 0; x < 8; x++) {
                    if (GAME_LEVEL[y][x] != 'W') continue;
                    new Wall(zk::Vector(1.0f + 10 * x, 1.0f + 5 * y),
                             zk::Box(zk::Vector(-1, -1), 9.99f, 4.99f));
                }
            }
            return {zk::Vector(3, 1), zk::Vector(71, 36)};
        case RANDOM_WALLS: {
            world.setBoundary(zk::Box(zk::Vector(0, 0), 400, 200));
            std::mt19937 rng(7);
            std::uniform_real_distribution<float> unit(0, 1);
            for (int y = 0; y < 200; y++) {
                for (int x = 0; x < 400; x++) {
                    bool near_ends = (x < 3 && y < 3) || (x > 396 && y > 196);
                    if (!near_ends && unit(rng) < 0.25f)
                        new Wall(zk::Vector(static_cast<float>(x), static_cast<float>(y)), one_cell);
                }
            }
            return {zk::Vector(1, 1), zk::Vector(398, 198)};
        }
    }
    return {};
}

template <class Search>
int runToTheEnd(Search &search, int &expansions) {
    int status = zk::PATH_SEARCHING;
    expansions = 0;
    while (status == zk::PATH_SEARCHING) {
        status = search.cycleOnce();
        expansions++;
    }
    return status;
}

// Arguments: the world, and 1 for the engine's search or 0 for the plain transcription.
void BM_FullSearch(benchmark::State &state) {
    WorldKind kind = static_cast<WorldKind>(state.range(0));
    bool engine = state.range(1) != 0;
    Scene scene = buildWorld(kind);
    Mover *p_mover = new Mover(scene.from);
    int expansions = 0;
    size_t nodes = 0;
    int status = zk::PATH_NOT_FOUND;
    for (auto _ : state) {
        if (engine) {
            zk::PathFind search(p_mover, scene.from, scene.to);
            status = runToTheEnd(search, expansions);
            nodes = search.getPath().getNodes().size();
        } else {
            zktest::ReferencePathFind search(p_mover, scene.from, scene.to);
            status = runToTheEnd(search, expansions);
            nodes = search.getPath().getNodes().size();
        }
    }
    if (status != zk::PATH_FOUND) state.SkipWithError("no path found");
    state.counters["expansions"] = expansions;
    state.counters["path_nodes"] = static_cast<double>(nodes);
    zk::WorldManager::getInstance().shutDown();
}

BENCHMARK(BM_FullSearch)
    ->ArgNames({"world", "engine"})
    ->Args({EMPTY, 0})
    ->Args({EMPTY, 1})
    ->Args({GAME_MAZE, 0})
    ->Args({GAME_MAZE, 1})
    ->Args({RANDOM_WALLS, 0})
    ->Args({RANDOM_WALLS, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    // A scratch folder for the log, which every search writes a line to.
    char scratch[] = "/tmp/zk-bench-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) return 2;
    unsetenv("ZELKOR_CONFIG");
    unsetenv("ZELKOR_LOG");
    zk::LogManager::getInstance().startUp();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zk::LogManager::getInstance().shutDown();
    std::remove("zelkor.log");
    rmdir(scratch);
    return 0;
}
