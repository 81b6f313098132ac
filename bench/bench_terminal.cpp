// Microseconds to parse what a terminal sends for a paste of growing size in one feed: typed text
// with a cursor key and a mouse report now and then, from 4 KiB to 1 MiB. The parser's cost should
// grow with the bytes (the complexity line at the end says how it fits).

#include "TerminalParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string paste(size_t size) {
    const std::string pieces[] = {"the quick brown fox ", "\x1b[A",         "jumps over ",
                                  "\x1b[<35;20;12M",      "the lazy dog\r", "\x1b[M Q,"};
    std::string text;
    for (size_t i = 0; text.size() < size; i++) text += pieces[i % 6];
    text.resize(size);
    return text;
}

void BM_ParsePaste(benchmark::State &state) {
    std::string bytes = paste(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        zk::TerminalParser parser;
        benchmark::DoNotOptimize(parser.feed(bytes));
        parser.flush();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParsePaste)
    ->RangeMultiplier(4)
    ->Range(4 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
