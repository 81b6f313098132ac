// Whole path searches, from construction to the found path, by the engine's PathFind and by libtcod's
// A* with the same move rule, on four worlds: a 400x200 world with 25 % random one-cell walls, an
// empty 400x200 world, the game's maze level and a 1000x1000 world with 30 % walls. On the game's
// maze the plain transcription that the tests compare the engine against runs too. At the end a
// table gives each world's median search time on both sides, in thread CPU time (steadier than wall
// time on a shared machine), and their ratio.
//
// libtcod is given the engine's own blocking (asked of the engine once per cell before timing) and
// a cost function that refuses the diagonal squeeze between two blocked cells, as the engine does.
// The engine keeps blocking between searches while the world stands still, so every search after
// the first in a world reads it as libtcod reads its array; the first search's time, which works the
// blocking out, is printed too.

#include "LogManager.h"
#include "Object.h"
#include "PathFind.h"
#include "ReferencePathFind.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>
#include <libtcod/path.h>

#include <algorithm>  // std::sort
#include <cstdio>
#include <cstdlib>  // mkdtemp, unsetenv
#include <ctime>    // clock_gettime
#include <map>
#include <random>
#include <regex>
#include <string>
#include <unistd.h>  // chdir, rmdir
#include <vector>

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

// The game's level: an 8x8 grid of 10x5 blocks over the 80x40 world, each 'W' a wall filling its
// block, placed where the game puts it ((1 + 10x, 1 + 5y)). From the hero's spot to the objective's.
const char *const GAME_LEVEL[8] = {"H.WWWWWW", "W..WWW..", "WW..W..W", "WWW...WW",
                                   "WWWW.WWW", "WW...WWW", "W..W.WWW", "..WW...T"};

struct Scene {
    std::string name;
    zk::Vector from;
    zk::Vector to;
    Mover *p_mover = nullptr;
    int columns = 0;
    int rows = 0;
    // The engine's blocking of every cell for the mover and this goal, for libtcod.
    std::vector<char> blocked;
};

// Whether one-cell walls at the set cells of walls leave a way from (1,1) to the far corner, by the
// engine's move rule (a diagonal step needs one free side cell).
bool connected(const std::vector<char> &walls, int columns, int rows) {
    auto wall = [&](int x, int y) { return walls[static_cast<size_t>(y) * columns + x] != 0; };
    std::vector<char> seen(walls.size(), 0);
    std::vector<int> todo = {1 * columns + 1};
    seen[todo[0]] = 1;
    while (!todo.empty()) {
        int at = todo.back();
        todo.pop_back();
        int x = at % columns, y = at / columns;
        if (x == columns - 2 && y == rows - 2) return true;
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= columns || ny >= rows || wall(nx, ny)) continue;
                if (dx != 0 && dy != 0 && wall(nx, y) && wall(x, ny)) continue;
                if (seen[ny * columns + nx]) continue;
                seen[ny * columns + nx] = 1;
                todo.push_back(ny * columns + nx);
            }
        }
    }
    return false;
}

// One-cell walls at random with the given density, the corners kept clear, from the first seed (from
// first_seed up) that leaves a way between the corners.
void randomWalls(int columns, int rows, float density, unsigned first_seed) {
    std::vector<char> walls(static_cast<size_t>(columns) * rows);
    for (unsigned seed = first_seed;; seed++) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                bool near_ends = (x < 3 && y < 3) || (x > columns - 4 && y > rows - 4);
                walls[static_cast<size_t>(y) * columns + x] = !near_ends && unit(rng) < density;
            }
        }
        if (connected(walls, columns, rows)) break;
    }
    const zk::Box one_cell(zk::Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            if (walls[static_cast<size_t>(y) * columns + x])
                new Wall(zk::Vector(static_cast<float>(x), static_cast<float>(y)), one_cell);
        }
    }
}

void gameMaze() {
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            if (GAME_LEVEL[y][x] != 'W') continue;
            new Wall(zk::Vector(1.0f + 10 * x, 1.0f + 5 * y), zk::Box(zk::Vector(-1, -1), 9.99f, 4.99f));
        }
    }
}

enum WorldKind { RANDOM_400 = 0, EMPTY_400 = 1, GAME_MAZE = 2, RANDOM_1000 = 3 };

Scene buildWorld(WorldKind kind) {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.startUp();
    Scene scene;
    switch (kind) {
        case RANDOM_400:
            scene.name = "400x200, 25 % walls";
            scene.from = zk::Vector(1, 1), scene.to = zk::Vector(398, 198);
            scene.columns = 400, scene.rows = 200;
            randomWalls(400, 200, 0.25f, 7);
            break;
        case EMPTY_400:
            scene.name = "400x200, empty";
            scene.from = zk::Vector(1, 1), scene.to = zk::Vector(398, 198);
            scene.columns = 400, scene.rows = 200;
            break;
        case GAME_MAZE:
            scene.name = "80x40, the game's maze";
            scene.from = zk::Vector(3, 1), scene.to = zk::Vector(71, 36);
            scene.columns = 80, scene.rows = 40;
            gameMaze();
            break;
        case RANDOM_1000:
            scene.name = "1000x1000, 30 % walls";
            scene.from = zk::Vector(1, 1), scene.to = zk::Vector(998, 998);
            scene.columns = 1000, scene.rows = 1000;
            randomWalls(1000, 1000, 0.30f, 11);
            break;
    }
    world.setBoundary(
        zk::Box(zk::Vector(0, 0), static_cast<float>(scene.columns), static_cast<float>(scene.rows)));
    scene.p_mover = new Mover(scene.from);
    zk::coord_struct goal = {static_cast<int>(scene.to.getX() + 0.5f),
                             static_cast<int>(scene.to.getY() + 0.5f)};
    scene.blocked.resize(static_cast<size_t>(scene.columns) * scene.rows);
    for (int y = 0; y < scene.rows; y++) {
        for (int x = 0; x < scene.columns; x++)
            scene.blocked[static_cast<size_t>(y) * scene.columns + x] =
                zk::PathFind::isBlocked(scene.p_mover, x, y, goal) ? 1 : 0;
    }
    return scene;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median thread CPU milliseconds of one search, by world and side.
std::map<std::string, std::map<std::string, double>> medians;
// Thread CPU milliseconds of the first search in each world, by world and side.
std::map<std::string, std::map<std::string, double>> first_searches;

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

template <class Search>
void searchBenchmark(benchmark::State &state, const Scene *p_scene, const char *side) {
    int expansions = 0, status = zk::PATH_NOT_FOUND;
    size_t nodes = 0;
    std::vector<double> times;
    for (auto _ : state) {
        double begin = threadCpuMs();
        Search search(p_scene->p_mover, p_scene->from, p_scene->to);
        status = runToTheEnd(search, expansions);
        nodes = search.getPath().getNodes().size();
        times.push_back(threadCpuMs() - begin);
    }
    if (status != zk::PATH_FOUND) state.SkipWithError("no path found");
    state.counters["expansions"] = expansions;
    state.counters["path_nodes"] = static_cast<double>(nodes);
    state.counters["median_cpu_ms"] = median(times);
    if (!times.empty() && !first_searches[p_scene->name].count(side))
        first_searches[p_scene->name][side] = times.front();
    medians[p_scene->name][side] = median(times);
}

// libtcod's cost of one move: 0 refuses it.
float libtcodCost(int x_from, int y_from, int x_to, int y_to, void *p_data) {
    const Scene *p_scene = static_cast<const Scene *>(p_data);
    auto blocked = [p_scene](int x, int y) {
        return p_scene->blocked[static_cast<size_t>(y) * p_scene->columns + x] != 0;
    };
    if (blocked(x_to, y_to)) return 0;
    if (x_from != x_to && y_from != y_to && blocked(x_to, y_from) && blocked(x_from, y_to)) return 0;
    return 1;
}

void libtcodBenchmark(benchmark::State &state, const Scene *p_scene) {
    int ox = static_cast<int>(p_scene->from.getX() + 0.5f),
        oy = static_cast<int>(p_scene->from.getY() + 0.5f);
    int dx = static_cast<int>(p_scene->to.getX() + 0.5f), dy = static_cast<int>(p_scene->to.getY() + 0.5f);
    bool found = false;
    int size = 0;
    std::vector<double> times;
    for (auto _ : state) {
        double begin = threadCpuMs();
        TCOD_path_t path = TCOD_path_new_using_function(p_scene->columns, p_scene->rows, libtcodCost,
                                                        const_cast<Scene *>(p_scene), 1.41421356f);
        found = TCOD_path_compute(path, ox, oy, dx, dy);
        size = TCOD_path_size(path);
        TCOD_path_delete(path);
        times.push_back(threadCpuMs() - begin);
    }
    if (!found) state.SkipWithError("no path found");
    // libtcod's path leaves out the origin; the engine's includes it.
    state.counters["path_nodes"] = size + 1;
    state.counters["median_cpu_ms"] = median(times);
    medians[p_scene->name]["libtcod"] = median(times);
}

const char *const WORLD_KEYS[] = {"random400x200", "empty400x200", "maze80x40", "random1000x1000"};

// Whether --benchmark_filter selects any benchmark named name_start + a side: building a world that
// nothing will search would only add seconds.
bool selected(const std::string &name_start) {
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "." || filter == "all") return true;
    bool negative = filter[0] == '-';
    std::regex pattern(negative ? filter.substr(1) : filter);
    for (const char *side : {"engine", "libtcod", "plain"}) {
        if (std::regex_search(name_start + side, pattern) != negative) return true;
    }
    return false;
}

void runWorld(WorldKind kind, benchmark::BenchmarkReporter *p_reporter) {
    std::string prefix = std::string("PathSearch/") + WORLD_KEYS[kind] + "/";
    if (!selected(prefix)) return;
    Scene scene = buildWorld(kind);
    benchmark::RegisterBenchmark((prefix + "engine").c_str(), searchBenchmark<zk::PathFind>, &scene, "engine")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "libtcod").c_str(), libtcodBenchmark, &scene)
        ->Unit(benchmark::kMillisecond);
    if (kind == GAME_MAZE) {
        benchmark::RegisterBenchmark((prefix + "plain").c_str(), searchBenchmark<zktest::ReferencePathFind>,
                                     &scene, "plain")
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks(p_reporter);
    benchmark::ClearRegisteredBenchmarks();
    // Deleting a few hundred thousand walls one list removal at a time would take minutes; the
    // largest world is the last and the process ends right after it.
    if (kind != RANDOM_1000) zk::WorldManager::getInstance().shutDown();
}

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
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    for (WorldKind kind : {RANDOM_400, EMPTY_400, GAME_MAZE, RANDOM_1000}) runWorld(kind, &reporter);
    benchmark::Shutdown();

    std::printf("\nMedian thread CPU time of one whole search, engine against libtcod (same move rule):\n");
    std::printf("%-26s %12s %12s %16s\n", "world", "engine ms", "libtcod ms", "engine/libtcod");
    for (const auto &world : medians) {
        auto engine = world.second.find("engine"), libtcod = world.second.find("libtcod");
        if (engine == world.second.end() || libtcod == world.second.end()) continue;
        std::printf("%-26s %12.3f %12.3f %16.3f\n", world.first.c_str(), engine->second, libtcod->second,
                    libtcod->second > 0 ? engine->second / libtcod->second : 0.0);
    }
    std::printf("\nThe engine's first search in each world, which works out the blocking it keeps:\n");
    for (const auto &world : first_searches) {
        auto engine = world.second.find("engine");
        if (engine != world.second.end())
            std::printf("%-26s %12.3f ms\n", world.first.c_str(), engine->second);
    }
    zk::LogManager::getInstance().shutDown();
    std::remove("zelkor.log");
    rmdir(scratch);
    return 0;
}
