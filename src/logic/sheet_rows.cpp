// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/sheet_rows.h"

#include <string>
#include <string_view>

namespace brusvol::detail {

namespace {

TSheetCell Text(std::string_view text) { return {std::string(text), {}}; }
TSheetCell Number(const std::string &figure) { return {figure, figure}; }

// A row of the header's width: a label first, the other cells empty.
TSheetRow LabelRow(const TTallySheet &sheet, std::string_view label) {
    TSheetRow row(sheet.header.size());
    row.front() = Text(label);
    return row;
}

}  // namespace

std::vector<TSheetRow> TableRows(const TTallySheet &sheet) {
    std::vector<TSheetRow> rows;
    TSheetRow header;
    for (const std::string_view name : sheet.header) header.push_back(Text(name));
    rows.push_back(std::move(header));
    for (const TSheetGroup &group : sheet.groups) {
        TSheetRow row = group.keys;
        row.push_back(Number(group.pieces));
        row.push_back(Number(group.unitVolume));
        row.push_back(Number(group.volume));
        rows.push_back(std::move(row));
    }
    const std::size_t last = sheet.header.size() - 1;
    TSheetRow total = LabelRow(sheet, "Итого");
    total[last - 2] = Number(sheet.pieces);
    total[last] = Number(sheet.volume);
    rows.push_back(std::move(total));
    if (sheet.price) {
        rows.push_back(LabelRow(sheet, "Цена за 1 м³"));
        rows.back()[last] = Number(sheet.price->perCubicMetre);
        rows.push_back(LabelRow(sheet, "Сумма"));
        rows.back()[last] = Number(sheet.price->sum);
    }
    return rows;
}

std::vector<TSheetRow> HeadingRows(const TSheetHeading &heading, const TTallySheet &sheet) {
    std::vector<TSheetRow> rows{{Text(heading.title)}};
    if (!sheet.standard.empty()) rows.push_back({Text("Стандарт"), Text(sheet.standard)});
    rows.push_back({Text("Начат"), Text(heading.started)});
    rows.push_back({Text("Составлен"), Text(heading.made)});
    rows.emplace_back();
    return rows;
}

}  // namespace brusvol::detail
