#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints every run as Google Benchmark does and keeps each one's real time by benchmark name and
// case (what follows the name's first '/'), so that the engine's time can be set against a peer's
// for the same case in a table at the end, in the order the cases ran.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Pair {
        std::string engine;  // the engine's benchmark, e.g. "BM_Fov"
        std::string peer;    // the peer's benchmark for the same cases, e.g. "BM_LibtcodFov"
    };

    RatioReporter(std::vector<Pair> pairs, std::string peer_label)
        : pairs(std::move(pairs)), peer_label(std::move(peer_label)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            std::string which = name.substr(slash + 1);
            // Options Google Benchmark appends ("real_time", "min_time:...") are not part of the case.
            for (const char *suffix : {"/real_time", "/process_time"}) {
                size_t at = which.find(suffix);
                if (at != std::string::npos) which.erase(at);
            }
            size_t min_time = which.find("/min_time:");
            if (min_time != std::string::npos) which.erase(min_time);
            if (std::find(cases.begin(), cases.end(), which) == cases.end()) cases.push_back(which);
            times[{name.substr(0, slash), which}] = run.GetAdjustedRealTime();
        }
    }

    // The table: one line per case and pair, with the engine's time over the peer's.
    void printRatios(const char *unit) const {
        bool header = false;
        for (const Pair &pair : pairs) {
            for (const std::string &which : cases) {
                auto engine = times.find({pair.engine, which});
                auto peer = times.find({pair.peer, which});
                if (engine == times.end() || peer == times.end() || peer->second <= 0) continue;
                if (!header) {
                    std::printf("\n%-28s %14s %14s %8s\n", "case", ("engine " + std::string(unit)).c_str(),
                                (peer_label + " " + unit).c_str(), "ratio");
                    header = true;
                }
                std::string label = pair.engine.substr(pair.engine.rfind('_') + 1) + "/" + which;
                std::printf("%-28s %14.4f %14.4f %8.2f\n", label.c_str(), engine->second, peer->second,
                            engine->second / peer->second);
            }
        }
    }

  private:
    std::vector<Pair> pairs;
    std::string peer_label;
    std::map<std::pair<std::string, std::string>, double> times;
    std::vector<std::string> cases;
};
