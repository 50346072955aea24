// SPDX-License-Identifier: GPL-3.0-or-later
#include <compare>
#include <map>
#include <string>
#include <utility>

#include "logic/board_tally.h"
#include "logic/exact_decimal.h"
#include "logic/tally_sheet.h"

namespace brusvol {

namespace {

// Sizes by value, so that «2,5» and «2,50» are one size.
struct TBoardSize {
    TExactDecimal width;
    TExactDecimal height;
    TExactDecimal length;
    friend auto operator<=>(const TBoardSize &, const TBoardSize &) = default;
};

struct TBoardGroup {
    const TBoardEntry *first = nullptr;  // its size texts
    TExactDecimal pieces;
};

TBoardSize SizeOf(const TBoardEntry &entry) {
    return {TExactDecimal::FromText(entry.width, entry.separator),
            TExactDecimal::FromText(entry.height, entry.separator),
            TExactDecimal::FromText(entry.length, entry.separator)};
}

// A size as typed, and as a plain number.
TSheetCell SizeCell(const std::string &text, const TExactDecimal &value) {
    return {text, value.Text()};
}

TSheetGroup SheetGroup(const TBoardSize &size, const TBoardGroup &group) {
    const TBoardEntry &entry = *group.first;
    const Extended width = ParseDecimal(entry.width, entry.separator);
    const Extended height = ParseDecimal(entry.height, entry.separator);
    const Extended length = ParseDecimal(entry.length, entry.separator);
    const Volume unitVolume = BoardVolume(width, height, length, 1);
    const Volume volume = BoardVolume(width, height, length, group.pieces.ToExtended());
    return {{SizeCell(entry.width, size.width), SizeCell(entry.height, size.height),
             SizeCell(entry.length, size.length)},
            group.pieces.Text(),
            FormatFixed(unitVolume, "0.0000"),
            FormatFixed(volume, "0.0000")};
}

}  // namespace

TTallySheet BoardSheet(std::span<const TBoardEntry> entries, Volume total, std::string_view price) {
    TTallySheet sheet;
    sheet.header = {"Ширина, см", "Высота, см",      "Длина, см",
                    "Штук",       "Объем 1 шт., м³", "Объем, м³"};
    sheet.price = PriceOf(total, price);
    std::map<TBoardSize, TBoardGroup> groups;
    TExactDecimal pieces;
    for (const TBoardEntry &entry : entries) {
        const TExactDecimal count = TExactDecimal::FromText(entry.count, entry.separator);
        TBoardGroup &group = groups[SizeOf(entry)];
        if (group.first == nullptr) group.first = &entry;
        group.pieces += count;
        pieces += count;
    }
    for (const auto &[size, group] : groups) sheet.groups.push_back(SheetGroup(size, group));
    sheet.pieces = pieces.Text();
    sheet.volume = FormatFixed(total, "0.00000");
    return sheet;
}

}  // namespace brusvol
