// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/sheet_export.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logic/sheet_rows.h"

namespace brusvol {

namespace {

using detail::TSheetRow;

// A tab or a line break inside a cell would split it: each becomes a blank.
std::string TabCell(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Rows between '\n', cells between tabs; a number as the spreadsheet should read it or as shown.
std::string TabRows(const std::vector<TSheetRow> &rows, bool numbersPlain) {
    std::string out;
    for (const TSheetRow &row : rows) {
        if (&row != &rows.front()) out.push_back('\n');
        for (const TSheetCell &cell : row) {
            if (&cell != &row.front()) out.push_back('\t');
            out += TabCell(numbersPlain && !cell.number.empty() ? cell.number : cell.text);
        }
    }
    return out;
}

// A number with the decimal comma; a text in quotes when it holds a quote, ';' or a line break.
std::string CsvCell(const TSheetCell &cell) {
    if (!cell.number.empty()) {
        std::string number = cell.number;
        std::replace(number.begin(), number.end(), DecimalSeparator(), ',');
        return number;
    }
    if (cell.text.find_first_of(";\"\r\n") == std::string::npos) return cell.text;
    std::string quoted = "\"";
    for (const char c : cell.text) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + '"';
}

}  // namespace

std::string PageTable(const TTallySheet &sheet) { return TabRows(detail::TableRows(sheet), false); }

std::string ClipboardText(const TSheetHeading &heading, const TTallySheet &sheet) {
    std::vector<TSheetRow> rows = detail::HeadingRows(heading, sheet);
    std::vector<TSheetRow> table = detail::TableRows(sheet);
    rows.insert(rows.end(), table.begin(), table.end());
    return TabRows(rows, true);
}

std::string CsvText(const TSheetHeading &heading, const TTallySheet &sheet) {
    std::vector<TSheetRow> rows = detail::HeadingRows(heading, sheet);
    std::vector<TSheetRow> table = detail::TableRows(sheet);
    rows.insert(rows.end(), table.begin(), table.end());
    std::string out = "\xEF\xBB\xBF";  // the byte order mark: UTF-8, not the locale's code page
    for (const TSheetRow &row : rows) {
        // Every record as wide as the table.
        for (std::size_t i = 0; i < sheet.header.size(); ++i) {
            if (i > 0) out.push_back(';');
            if (i < row.size()) out += CsvCell(row[i]);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace brusvol
