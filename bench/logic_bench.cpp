// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "logic/board_tally.h"
#include "logic/log_tally.h"
#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"

namespace {

using namespace brusvol;

void LogCalculate(benchmark::State &state, const TLogVolumeTable *table) {
    SetDecimalSeparator(',');
    TLogTally tally(*table);
    tally.Reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tally.Calculate("3,5", "17", "12"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(LogCalculate, Iso, &IsoVolumes);
BENCHMARK_CAPTURE(LogCalculate, Gost, &GostVolumes);

void BoardCalculate(benchmark::State &state) {
    SetDecimalSeparator(',');
    TBoardTally tally;
    tally.Reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tally.Calculate("2,5", "12,5", "600", "3"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BoardCalculate);

void BoardsPerCubicMetre(benchmark::State &state) {
    SetDecimalSeparator(',');
    const TBoardTally tally;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tally.BoardsPerCubicMetre("2,5", "12,5", "600"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BoardsPerCubicMetre);

void FormatFixedAllPatterns(benchmark::State &state) {
    SetDecimalSeparator(',');
    static constexpr std::array<std::string_view, 4> kPatterns{"0.00", "0.000", "0.0000",
                                                               "0.00000"};
    Extended value = 0.0775L;
    std::size_t pattern = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed(value, kPatterns[pattern]));
        pattern = (pattern + 1) % kPatterns.size();
        value += 1.0625L;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatFixedAllPatterns);

}  // namespace

BENCHMARK_MAIN();
