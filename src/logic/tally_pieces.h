// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "logic/exact_decimal.h"
#include "logic/log_volume_tables.h"
#include "logic/tally_entries.h"

namespace brusvol {

// The number of pieces in a list: the exact sum of its count texts, however long. Throws
// ConversionError for a count that the separator in use does not read.
TExactDecimal Pieces(std::span<const TLogEntry> entries);
TExactDecimal Pieces(std::span<const TBoardEntry> entries);

// The pieces of one length by diameter, in the order of the diameter keys.
using TDiameterCounts = std::array<TExactDecimal, kLogDiameters.size()>;
TDiameterCounts DiameterCounts(std::span<const TLogEntry> entries, std::string_view length);

}  // namespace brusvol
