// Milliseconds per frame with 10,000 live particles: every one gets its step event, is moved by the
// world and drawn as a circle into a real window, and the frame is shown. Also the same frame without
// drawing, and a starfield of 10,000 wrapping precipitation particles. Run under an X server.

#include "Config.h"
#include "DisplayManager.h"
#include "EventStep.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Particle.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>  // std::srand
#include <string>

namespace {

const int LIVE = 10000;
// Long enough never to die during a run.
const int AGE = 1000000000;

bool startEngine(benchmark::State &state) {
    zk::Config &config = zk::Config::getInstance();
    config.reset();
    config.setFontFile(std::string(ZK_SOURCE_DIR) + "/zk-font.ttf");
    zk::LogManager::getInstance().startUp();
    if (zk::DisplayManager::getInstance().startUp() != 0) {
        state.SkipWithError("no window (run under an X server)");
        return false;
    }
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.startUp();
    zk::Box whole(zk::Vector(0, 0), 80, 24);
    world.setBoundary(whole);
    world.setView(whole);
    std::srand(42);
    return true;
}

void stopEngine() {
    zk::WorldManager::getInstance().shutDown();
    zk::DisplayManager::getInstance().shutDown();
    zk::LogManager::getInstance().shutDown();
}

// Tops the world up to n slow particles in random directions, each somewhere on the screen, in the
// colours and sizes of a burst. Particles that drift out of the world are replaced.
void fill(int n) {
    int missing = n - zk::WorldManager::getInstance().objectsOfType("Particle").getCount();
    for (int i = 0; i < missing; i++) {
        zk::Vector where(static_cast<float>(std::rand() % 8000) / 100,
                         static_cast<float>(std::rand() % 2400) / 100);
        zk::addParticles(1, 0, where, 0, zk::Vector(0, 0), 0, 3, 2, 0.02f, 0.02f, AGE, 0, 255, 75, 255, 69, 0,
                         60, 0);
    }
}

void frame(int step, bool draw) {
    zk::EventStep s(step);
    zk::GameManager::getInstance().onEvent(&s);
    zk::WorldManager &world = zk::WorldManager::getInstance();
    world.update();
    if (!draw) return;
    world.draw();
    zk::DisplayManager::getInstance().swapBuffers();
}

void particles(benchmark::State &state, bool draw) {
    if (!startEngine(state)) return;
    int n = static_cast<int>(state.range(0));
    fill(n);
    int step = 0;
    for (auto _ : state) {
        frame(step++, draw);
        state.PauseTiming();
        fill(n);
        state.ResumeTiming();
    }
    state.counters["live"] = zk::WorldManager::getInstance().objectsOfType("Particle").getCount();
    stopEngine();
}

void BM_ParticleFrame(benchmark::State &state) { particles(state, true); }
void BM_ParticleStepOnly(benchmark::State &state) { particles(state, false); }

void BM_StarfieldFrame(benchmark::State &state) {
    if (!startEngine(state)) return;
    // 80 x 24 / 120 stars per unit of density.
    zk::addParticles(zk::STARFIELD, zk::DIR_LEFT, static_cast<float>(state.range(0)) / 16, zk::CUSTOM);
    int step = 0;
    for (auto _ : state) frame(step++, true);
    state.counters["live"] = zk::WorldManager::getInstance().objectsOfType("Precipitation").getCount();
    stopEngine();
}

}  // namespace

BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(LIVE)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ParticleStepOnly)->Arg(LIVE)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StarfieldFrame)->Arg(LIVE)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
