// What large inputs cost in a started headless engine: a tall sprite file read by the resource
// manager, a long path written, read back and followed by an object, and a view object whose label
// is far wider than the window drawn once. Each grows with its argument; the times should grow in
// proportion to it, not with its square.

#include "Config.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ResourceManager.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>  // mkdtemp, setenv
#include <fstream>
#include <string>
#include <unistd.h>  // chdir, rmdir

namespace {

// One frame, one character wide and rows rows high.
std::string writeTallSprite(int rows) {
    std::string name = "tall-" + std::to_string(rows) + ".txt";
    std::ofstream out(name);
    out << "<HEADER>\nframes 1\nwidth 1\nheight " << rows << "\n</HEADER>\n<BODY>\n";
    for (int i = 0; i < rows; i++) out << "x\n";
    out << "end\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";
    return name;
}

void BM_LoadTallSprite(benchmark::State &state) {
    std::string file = writeTallSprite(static_cast<int>(state.range(0)));
    zk::ResourceManager &rm = zk::ResourceManager::getInstance();
    for (auto _ : state) {
        if (rm.loadSprite(file, "tall") != 0) state.SkipWithError("sprite not loaded");
        rm.unloadSprite("tall");
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_LoadTallSprite)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

// A straight path of n nodes one cell apart: written, read into a fresh object and walked to its
// end in one step (at speed 2 every next node is within snapping distance).
void BM_LongPathRoundTripAndFollow(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    std::vector<zk::Vector> nodes;
    for (int i = 0; i < n; i++) nodes.push_back(zk::Vector(static_cast<float>(i), 1));
    zk::Path path;
    path.setNodes(nodes);
    zk::Object *p_source = new zk::Object;
    p_source->setPath(path);
    for (auto _ : state) {
        std::string text = p_source->serialize("PATH,");
        zk::Object *p_o = new zk::Object;
        p_o->setPosition(zk::Vector(0, 1));
        p_o->setSpeed(2);
        p_o->deserialize(text + "follow_path:true,");
        p_o->followPath();
        if (p_o->getFollowPath()) state.SkipWithError("path not walked to its end");
        zk::WorldManager::getInstance().markForDelete(p_o);
        zk::WorldManager::getInstance().update();
    }
    zk::WorldManager::getInstance().markForDelete(p_source);
    zk::WorldManager::getInstance().update();
}
BENCHMARK(BM_LongPathRoundTripAndFollow)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond);

void BM_DrawWideViewObject(benchmark::State &state) {
    zk::ViewObject *p_v = new zk::ViewObject;
    p_v->setViewString(std::string(static_cast<size_t>(state.range(0)), 'v'));
    for (auto _ : state) benchmark::DoNotOptimize(p_v->draw());
    zk::WorldManager::getInstance().markForDelete(p_v);
    zk::WorldManager::getInstance().update();
}
BENCHMARK(BM_DrawWideViewObject)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    char scratch[] = "/tmp/zk-bench-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) return 2;
    {
        std::ofstream config("zk-config.txt");
        config << "headless:true,\n";
    }
    setenv("ZELKOR_CONFIG", "zk-config.txt", 1);
    setenv("ZELKOR_LOG", "zelkor.log", 1);
    if (zk::GameManager::getInstance().startUp() != 0) return 2;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zk::GameManager::getInstance().shutDown();
    std::remove("zelkor.log");
    std::remove("zk-config.txt");
    rmdir(scratch);
    return 0;
}
