// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <compare>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "logic/board_tally.h"
#include "logic/count_sum.h"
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

TBoardSize SizeOf(const TBoardEntry &entry) {
    return {TExactDecimal::FromText(entry.width, entry.separator),
            TExactDecimal::FromText(entry.height, entry.separator),
            TExactDecimal::FromText(entry.length, entry.separator)};
}

// The entries of one size, and the first of them, whose texts the sheet shows.
struct TBoardGroup {
    std::size_t first = 0;
    TExactDecimal pieces;
};

// Entries of the same texts are summed first: comparing texts costs far less than reading them
// exactly, and a list has few sizes.
std::map<TBoardSize, TBoardGroup> GroupsOf(std::span<const TBoardEntry> entries) {
    using TTexts = std::tuple<std::string_view, std::string_view, std::string_view, char>;
    struct TSameTexts {
        std::size_t first = 0;
        TCountSum pieces;
    };
    std::map<TTexts, TSameTexts> byTexts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TBoardEntry &e = entries[i];
        const auto [same, isNew] =
            byTexts.try_emplace({e.width, e.height, e.length, e.separator}, TSameTexts{i, {}});
        same->second.pieces.Add(e.count, e.separator);
    }
    std::map<TBoardSize, TBoardGroup> groups;
    for (const auto &[texts, same] : byTexts) {
        const auto [group, isNew] =
            groups.try_emplace(SizeOf(entries[same.first]), TBoardGroup{same.first, {}});
        group->second.first = std::min(group->second.first, same.first);
        group->second.pieces += same.pieces.Value();
    }
    return groups;
}

// A size as typed, and as a plain number.
TSheetCell SizeCell(const std::string &text, const TExactDecimal &value) {
    return {text, value.Text()};
}

TSheetGroup SheetGroup(const TBoardSize &size, const TBoardEntry &entry,
                       const TExactDecimal &pieces) {
    const Extended width = ParseDecimal(entry.width, entry.separator);
    const Extended height = ParseDecimal(entry.height, entry.separator);
    const Extended length = ParseDecimal(entry.length, entry.separator);
    const Volume unitVolume = BoardVolume(width, height, length, 1);
    const Volume volume = BoardVolume(width, height, length, pieces.ToExtended());
    return {{SizeCell(entry.width, size.width), SizeCell(entry.height, size.height),
             SizeCell(entry.length, size.length)},
            pieces.Text(),
            FormatFixed(unitVolume, "0.0000"),
            FormatFixed(volume, "0.0000")};
}

}  // namespace

TTallySheet BoardSheet(std::span<const TBoardEntry> entries, Volume total, std::string_view price) {
    TTallySheet sheet;
    sheet.header = {"Ширина, см", "Высота, см",      "Длина, см",
                    "Штук",       "Объем 1 шт., м³", "Объем, м³"};
    sheet.price = PriceOf(total, price);
    TExactDecimal pieces;
    for (const auto &[size, group] : GroupsOf(entries)) {
        sheet.groups.push_back(SheetGroup(size, entries[group.first], group.pieces));
        pieces += group.pieces;
    }
    sheet.pieces = pieces.Text();
    sheet.volume = FormatFixed(total, "0.00000");
    return sheet;
}

}  // namespace brusvol
