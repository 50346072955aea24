// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/tally_pieces.h"

#include <algorithm>
#include <cstddef>

#include "logic/count_sum.h"

namespace brusvol {

namespace {
template <typename Entry>
TExactDecimal SumOfCounts(std::span<const Entry> entries) {
    TCountSum pieces;
    for (const Entry &entry : entries) pieces.Add(entry.count, entry.separator);
    return pieces.Value();
}
}  // namespace

TExactDecimal Pieces(std::span<const TLogEntry> entries) { return SumOfCounts(entries); }

TExactDecimal Pieces(std::span<const TBoardEntry> entries) { return SumOfCounts(entries); }

TDiameterCounts DiameterCounts(std::span<const TLogEntry> entries, std::string_view length) {
    const auto &keys = TLogVolumeTable::DiameterKeys();
    std::array<TCountSum, kLogDiameters.size()> sums;
    for (const TLogEntry &entry : entries) {
        if (entry.length != length) continue;
        const auto key = std::find(keys.begin(), keys.end(), entry.diameter);
        if (key != keys.end())
            sums[static_cast<std::size_t>(key - keys.begin())].Add(entry.count, entry.separator);
    }
    TDiameterCounts counts;
    std::transform(sums.begin(), sums.end(), counts.begin(),
                   [](const TCountSum &sum) { return sum.Value(); });
    return counts;
}

}  // namespace brusvol
