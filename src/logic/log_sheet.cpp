// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "logic/count_sum.h"
#include "logic/exact_decimal.h"
#include "logic/tally_sheet.h"

namespace brusvol {

namespace {

// A key text's place in the sheet: its place among the table's keys, then the texts that are no
// keys in the order first seen.
class TKeyOrder {
  public:
    explicit TKeyOrder(std::span<const std::string_view> keys) : keys_(keys) {}

    std::size_t Rank(const std::string &text) {
        const auto key = std::find(keys_.begin(), keys_.end(), text);
        if (key != keys_.end()) return static_cast<std::size_t>(key - keys_.begin());
        return others_.try_emplace(text, keys_.size() + others_.size()).first->second;
    }

    bool IsKey(std::size_t rank) const { return rank < keys_.size(); }

  private:
    std::span<const std::string_view> keys_;
    std::map<std::string, std::size_t, std::less<>> others_;
};

struct TLogGroup {
    const TLogEntry *first = nullptr;  // its length and diameter texts
    TCountSum pieces;
};

std::string_view StandardOf(const TLogVolumeTable &table) {
    if (&table == &IsoVolumes) return "ISO 4480-83";
    if (&table == &GostVolumes) return "ГОСТ 2708-75";
    return {};
}

// A length key is written with a comma, whatever the separator; as a number it takes the one in
// use. Texts that are no keys stay texts.
TSheetCell KeyCell(const std::string &text, bool isKey) {
    if (!isKey) return {text, {}};
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', DecimalSeparator());
    return {text, std::move(number)};
}

TSheetGroup SheetGroup(const TLogVolumeTable &table, const TLogEntry &entry,
                       const TExactDecimal &pieces, bool lengthIsKey, bool diameterIsKey) {
    std::string unitVolume = FormatFixed(table.Lookup(entry.length, entry.diameter), "0.0000");
    // The cell has at most four decimals, which its text gives exactly.
    std::string volume = (pieces * TExactDecimal::FromText(unitVolume)).Fixed(4);
    return {{KeyCell(entry.length, lengthIsKey), KeyCell(entry.diameter, diameterIsKey)},
            pieces.Text(),
            std::move(unitVolume),
            std::move(volume)};
}

}  // namespace

TTallySheet LogSheet(const TLogVolumeTable &table, std::span<const TLogEntry> entries, Volume total,
                     std::string_view price) {
    TTallySheet sheet;
    sheet.standard = StandardOf(table);
    sheet.header = {"Длина, м", "Диаметр, см", "Штук", "Объем 1 шт., м³", "Объем, м³"};
    sheet.price = PriceOf(total, price);
    TKeyOrder lengths(TLogVolumeTable::LengthKeys());
    TKeyOrder diameters(TLogVolumeTable::DiameterKeys());
    std::map<std::pair<std::size_t, std::size_t>, TLogGroup> groups;
    for (const TLogEntry &entry : entries) {
        TLogGroup &group = groups[{lengths.Rank(entry.length), diameters.Rank(entry.diameter)}];
        if (group.first == nullptr) group.first = &entry;
        group.pieces.Add(entry.count, entry.separator);
    }
    TExactDecimal pieces;
    for (const auto &[rank, group] : groups) {
        const TExactDecimal groupPieces = group.pieces.Value();
        sheet.groups.push_back(SheetGroup(table, *group.first, groupPieces,
                                          lengths.IsKey(rank.first), diameters.IsKey(rank.second)));
        pieces += groupPieces;
    }
    sheet.pieces = pieces.Text();
    sheet.volume = FormatFixed(total, "0.0000");
    return sheet;
}

}  // namespace brusvol
