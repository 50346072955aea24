// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"
#include "logic/tally_entries.h"

namespace brusvol {

// One cell of a sheet: its text as the page shows it, and, for a number, the same as a plain
// number with the separator in use (empty for a text), which a spreadsheet reads as a number.
struct TSheetCell {
    std::string text;
    std::string number;
};

// The figures are numbers with the separator in use.
struct TSheetGroup {
    std::vector<TSheetCell> keys;  // a log's length and diameter, a board's three sizes
    std::string pieces;            // exact
    std::string unitVolume;        // one piece, 4 decimals
    std::string volume;            // the group's, 4 decimals
};

struct TSheetPrice {
    std::string perCubicMetre;  // the price's exact value
    std::string sum;            // the total times the price, 2 decimals
};

// The summary of one calculator's list: its groups in order, the total pieces, the calculator's
// own total, and the price and sum when a price is given.
struct TTallySheet {
    std::string standard;  // a log table's, empty for boards
    std::vector<std::string_view> header;
    std::vector<TSheetGroup> groups;
    std::string pieces;
    std::string volume;
    std::optional<TSheetPrice> price;
};

// Logs by length and diameter in the table's key order (texts that are no keys after the keys,
// as first seen); each group's volume is its pieces times the cell, exact to its 4 decimals.
// total is the tally's own. Throws ConversionError for a price that cannot be read,
// OverflowError for a sum beyond range.
TTallySheet LogSheet(const TLogVolumeTable &table, std::span<const TLogEntry> entries, Volume total,
                     std::string_view price);

// Boards by their three sizes' values, ascending by width, height, length, with the first texts
// seen; each group's volume as a calculation of its pieces would keep it. Throws as LogSheet,
// and OverflowError for a group's volume beyond range.
TTallySheet BoardSheet(std::span<const TBoardEntry> entries, Volume total, std::string_view price);

// No price for an empty text; else the price's value and the sum, total times price at extended
// precision, rounded once to 2 decimals.
std::optional<TSheetPrice> PriceOf(Volume total, std::string_view price);

}  // namespace brusvol
