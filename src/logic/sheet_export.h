// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "logic/tally_sheet.h"

namespace brusvol {

// What the page gives a sheet: its title and the two dates, already written.
struct TSheetHeading {
    std::string_view title;
    std::string_view started;
    std::string_view made;
};

// The sheet as the page draws it: the header row, a row a group, «Итого», then «Цена за 1 м³»
// and «Сумма» when a price is given; cells between tabs, rows between '\n'. The pieces stand in
// the pieces column, the volumes, the price and the sum in the last column.
std::string PageTable(const TTallySheet &sheet);

// For the clipboard: the heading rows (title, the standard of a log table, «Начат», «Составлен»),
// an empty row, then the table, tab-separated, the numbers as plain numbers with the separator
// in use, so that a spreadsheet of the user's locale reads them as numbers.
std::string ClipboardText(const TSheetHeading &heading, const TTallySheet &sheet);

// The same rows as a CSV file that a Russian spreadsheet reads: UTF-8 with a byte order mark,
// ';' between fields, the decimal comma whatever the separator in use, quotes where a cell needs
// them (RFC 4180), CRLF after every row.
std::string CsvText(const TSheetHeading &heading, const TTallySheet &sheet);

}  // namespace brusvol
