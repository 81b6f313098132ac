// The grid toolkit against libtcod in the same run: field of view (symmetric shadowcasting) from the
// map's centre with no radius and with radius 10, and Dijkstra distances from the centre, on maps of
// 80x50 and 400x200 cells with 25 % and 45 % walls. Both sides get the same map, made once per case
// from a fixed seed; each engine case runs right before libtcod's, so a machine whose speed drifts
// weighs on both alike. The table at the end gives the engine's time over libtcod's.

#include "DijkstraMap.h"
#include "Fov.h"
#include "Random.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <libtcod/fov.h>
#include <libtcod/path.h>

namespace {

struct Maps {
    zk::GridMap ours;
    TCOD_Map *theirs;
    Maps(int width, int height, int wall_percent) : ours(width, height), theirs(TCOD_map_new(width, height)) {
        zk::Random random(static_cast<std::uint64_t>(width * 1000 + wall_percent));
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                bool open = random.getInt(0, 99) >= wall_percent;
                ours.setProperties(x, y, open, open);
                TCOD_map_set_properties(theirs, x, y, open, open);
            }
        }
        // The centre is open, so that both sides see and walk from it.
        ours.setProperties(width / 2, height / 2, true, true);
        TCOD_map_set_properties(theirs, width / 2, height / 2, true, true);
    }
    ~Maps() { TCOD_map_delete(theirs); }
};

// Arguments: width, height, wall percent, radius.
void BM_Fov(benchmark::State &state) {
    Maps maps(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        zk::computeFov(maps.ours, maps.ours.getWidth() / 2, maps.ours.getHeight() / 2,
                       static_cast<int>(state.range(3)), true);
        benchmark::DoNotOptimize(maps.ours.isVisible(0, 0));
    }
}

void BM_LibtcodFov(benchmark::State &state) {
    Maps maps(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        TCOD_map_compute_fov(maps.theirs, maps.ours.getWidth() / 2, maps.ours.getHeight() / 2,
                             static_cast<int>(state.range(3)), true, FOV_SYMMETRIC_SHADOWCAST);
        benchmark::DoNotOptimize(TCOD_map_is_in_fov(maps.theirs, 0, 0));
    }
}

// Arguments: width, height, wall percent.
void BM_Dijkstra(benchmark::State &state) {
    Maps maps(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    zk::DijkstraMap dijkstra(maps.ours, 1.41f);
    for (auto _ : state) {
        dijkstra.compute(maps.ours.getWidth() / 2, maps.ours.getHeight() / 2);
        benchmark::DoNotOptimize(dijkstra.getDistance(0, 0));
    }
}

void BM_LibtcodDijkstra(benchmark::State &state) {
    Maps maps(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    TCOD_Dijkstra *dijkstra = TCOD_dijkstra_new(maps.theirs, 1.41f);
    for (auto _ : state) {
        TCOD_dijkstra_compute(dijkstra, maps.ours.getWidth() / 2, maps.ours.getHeight() / 2);
        benchmark::DoNotOptimize(TCOD_dijkstra_get_distance(dijkstra, 0, 0));
    }
    TCOD_dijkstra_delete(dijkstra);
}

void timing(benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5); }

}  // namespace

#define ZK_FOV_CASE(w, h, walls, radius)                                    \
    BENCHMARK(BM_Fov)->Args({w, h, walls, radius})->Apply(timing);         \
    BENCHMARK(BM_LibtcodFov)->Args({w, h, walls, radius})->Apply(timing);
#define ZK_DIJKSTRA_CASE(w, h, walls)                                       \
    BENCHMARK(BM_Dijkstra)->Args({w, h, walls})->Apply(timing);            \
    BENCHMARK(BM_LibtcodDijkstra)->Args({w, h, walls})->Apply(timing);

ZK_FOV_CASE(80, 50, 25, 0)
ZK_FOV_CASE(80, 50, 25, 10)
ZK_FOV_CASE(80, 50, 45, 0)
ZK_FOV_CASE(80, 50, 45, 10)
ZK_FOV_CASE(400, 200, 25, 0)
ZK_FOV_CASE(400, 200, 25, 10)
ZK_FOV_CASE(400, 200, 45, 0)
ZK_FOV_CASE(400, 200, 45, 10)
ZK_DIJKSTRA_CASE(80, 50, 25)
ZK_DIJKSTRA_CASE(80, 50, 45)
ZK_DIJKSTRA_CASE(400, 200, 25)
ZK_DIJKSTRA_CASE(400, 200, 45)

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter({{"BM_Fov", "BM_LibtcodFov"}, {"BM_Dijkstra", "BM_LibtcodDijkstra"}}, "libtcod");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("us");
    return 0;
}
