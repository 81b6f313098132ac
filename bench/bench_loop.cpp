// Runs the real game loop headless at frame_time 33 for a few hundred steps and reports how evenly
// the steps come: the period between consecutive step events, as median, 5th and 95th percentile,
// extremes and mean, in milliseconds, with the 95th percentile of each period's distance from the frame
// time and the mean's error in percent. The argument is busy work per step, in milliseconds, so the
// sleep correction is seen with and without load.

#include "Event.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>  // std::sort
#include <chrono>
#include <cmath>  // std::abs
#include <cstdio>
#include <cstdlib>   // mkdtemp, setenv, unsetenv
#include <numeric>   // std::accumulate
#include <unistd.h>  // chdir
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

const int STEPS = 300;
const int FRAME_TIME = 33;

// Takes the time of every step event, spins for the given work, and ends the game after its steps.
class StepRecorder : public zk::Object {
  public:
    StepRecorder(std::vector<SteadyClock::time_point> &init_stamps, int init_steps, int init_work_ms)
        : stamps(init_stamps), steps(init_steps), work_ms(init_work_ms) {
        setType("StepRecorder");
        registerInterest(zk::STEP_EVENT);
    }

    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() != zk::STEP_EVENT) return 0;
        SteadyClock::time_point now = SteadyClock::now();
        stamps.push_back(now);
        // Spin rather than sleep: the step should cost CPU time as a real game's does.
        while (SteadyClock::now() - now < std::chrono::milliseconds(work_ms)) {
        }
        if (static_cast<int>(stamps.size()) == steps) zk::GameManager::getInstance().setGameOver(true);
        return 1;
    }

  private:
    std::vector<SteadyClock::time_point> &stamps;
    int steps;
    int work_ms;
};

// The value below which a fraction q of the sorted values lie (nearest rank).
double percentile(const std::vector<double> &sorted, double q) {
    size_t rank = static_cast<size_t>(q * (sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

void BM_LoopStepPeriod(benchmark::State &state) {
    const int work_ms = static_cast<int>(state.range(0));
    std::vector<double> periods;
    for (auto _ : state) {
        zk::GameManager &game_manager = zk::GameManager::getInstance();
        if (game_manager.startUp() != 0) {
            state.SkipWithError("the game manager did not start");
            return;
        }
        std::vector<SteadyClock::time_point> stamps;
        stamps.reserve(STEPS);
        new StepRecorder(stamps, STEPS, work_ms);  // the world manager deletes it at shut-down
        SteadyClock::time_point before = SteadyClock::now();
        game_manager.run();
        SteadyClock::time_point after = SteadyClock::now();
        game_manager.shutDown();
        state.SetIterationTime(std::chrono::duration<double>(after - before).count());
        for (size_t i = 1; i < stamps.size(); i++)
            periods.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
    }
    if (periods.empty()) return;
    std::sort(periods.begin(), periods.end());
    int late = 0;
    for (double period : periods) late += period > FRAME_TIME * 1.1 ? 1 : 0;
    state.counters["steps"] = static_cast<double>(periods.size() + 1);
    state.counters["median_ms"] = percentile(periods, 0.5);
    state.counters["p5_ms"] = percentile(periods, 0.05);
    state.counters["p95_ms"] = percentile(periods, 0.95);
    state.counters["min_ms"] = periods.front();
    state.counters["max_ms"] = periods.back();
    double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
    state.counters["mean_ms"] = mean;
    state.counters["over_10pct"] = late;
    // How far single steps stray from the frame time, and how far the mean does.
    std::vector<double> deviations;
    for (double period : periods) deviations.push_back(std::abs(period - FRAME_TIME));
    std::sort(deviations.begin(), deviations.end());
    state.counters["dev_p95_ms"] = percentile(deviations, 0.95);
    state.counters["mean_err_pct"] = (mean - FRAME_TIME) * 100.0 / FRAME_TIME;
}

BENCHMARK(BM_LoopStepPeriod)
    ->ArgName("work_ms")
    ->Arg(0)
    ->Arg(10)
    ->Arg(25)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Work in a scratch folder: the loop's log and configuration stay out of the caller's directory.
    char scratch[] = "/tmp/zk-bench-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) return 2;
    std::FILE *p_config = std::fopen("bench-config.txt", "w");
    if (!p_config) return 2;
    std::fprintf(p_config, "headless:true,\nframe_time:%d,\nrandom_seed:1,\n", FRAME_TIME);
    std::fclose(p_config);
    setenv("ZELKOR_CONFIG", "bench-config.txt", 1);
    unsetenv("ZELKOR_LOG");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove("bench-config.txt");
    std::remove("zelkor.log");
    rmdir(scratch);
    return 0;
}
