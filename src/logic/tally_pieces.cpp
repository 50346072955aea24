// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/tally_pieces.h"

#include <algorithm>
#include <cstddef>

namespace brusvol {

namespace {
template <typename Entry>
TExactDecimal SumOfCounts(std::span<const Entry> entries) {
    TExactDecimal pieces;
    for (const Entry &entry : entries)
        pieces += TExactDecimal::FromText(entry.count, entry.separator);
    return pieces;
}
}  // namespace

TExactDecimal Pieces(std::span<const TLogEntry> entries) { return SumOfCounts(entries); }

TExactDecimal Pieces(std::span<const TBoardEntry> entries) { return SumOfCounts(entries); }

TDiameterCounts DiameterCounts(std::span<const TLogEntry> entries, std::string_view length) {
    const auto &keys = TLogVolumeTable::DiameterKeys();
    TDiameterCounts counts;
    for (const TLogEntry &entry : entries) {
        if (entry.length != length) continue;
        const auto key = std::find(keys.begin(), keys.end(), entry.diameter);
        if (key == keys.end()) continue;
        counts[static_cast<std::size_t>(key - keys.begin())] +=
            TExactDecimal::FromText(entry.count, entry.separator);
    }
    return counts;
}

}  // namespace brusvol
