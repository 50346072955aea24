// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logic/board_tally.h"
#include "logic/log_tally.h"
#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"
#include "logic/sheet_export.h"
#include "logic/tally_pieces.h"
#include "logic/tally_sheet.h"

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

// A yard's list of 1,000 lines over every length and diameter, as the page keeps it.
template <typename Entry>
std::vector<Entry> ThousandLines();

template <>
std::vector<TLogEntry> ThousandLines<TLogEntry>() {
    std::vector<TLogEntry> entries;
    for (std::size_t i = 0; i < 1000; ++i) {
        entries.push_back({std::string(kLogLengths[i % kLogLengths.size()]),
                           std::string(kLogDiameters[(i * 7) % kLogDiameters.size()]),
                           std::to_string(1 + i % 9), ','});
    }
    return entries;
}

template <>
std::vector<TBoardEntry> ThousandLines<TBoardEntry>() {
    std::vector<TBoardEntry> entries;
    for (std::size_t i = 0; i < 1000; ++i) {
        entries.push_back({std::to_string(10 + i % 5) + ",5", std::to_string(2 + i % 3), "600",
                           std::to_string(1 + i % 9), ','});
    }
    return entries;
}

// The sheet of a 1,000-line list in its three forms, as the page asks for it.
void TallySheet1000(benchmark::State &state, bool logs) {
    SetDecimalSeparator(',');
    const auto logEntries = ThousandLines<TLogEntry>();
    const auto boardEntries = ThousandLines<TBoardEntry>();
    const TSheetHeading heading{"Кубатура", "18.12.2026 09:30", "18.12.2026 11:05"};
    for (auto _ : state) {
        const TTallySheet sheet = logs ? LogSheet(GostVolumes, logEntries, 123.4567, "1500")
                                       : BoardSheet(boardEntries, 12.34567, "1500");
        benchmark::DoNotOptimize(PageTable(sheet));
        benchmark::DoNotOptimize(CsvText(heading, sheet));
        benchmark::DoNotOptimize(ClipboardText(heading, sheet));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(TallySheet1000, Logs, true);
BENCHMARK_CAPTURE(TallySheet1000, Boards, false);

// A tap's count of one length's logs by diameter and of the list's pieces, over 1,000 lines.
void DiameterCounts1000(benchmark::State &state) {
    SetDecimalSeparator(',');
    const auto entries = ThousandLines<TLogEntry>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiameterCounts(entries, "4"));
        benchmark::DoNotOptimize(Pieces(entries));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DiameterCounts1000);

}  // namespace

BENCHMARK_MAIN();
