// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/sheet_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/board_tally.h"
#include "logic/log_tally.h"

namespace brusvol {
namespace {

// Runs each test body once per separator, so one set of expected texts covers both. The separator
// is shared state outside the fixture, which is why it is set before a body and put back after it.
class SheetExport : public ::testing::TestWithParam<char> {
  protected:
    // Must come before the body parses a size or price, since both are read with the separator in
    // use.
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    // Back to the comma, so that a test run later in the same process does not inherit the point.
    void TearDown() override { SetDecimalSeparator(','); }

    // Written with '#' for the separator in use.
    std::string WithSeparator(std::string text) const {
        // Replaces each '#', so a text passed here cannot hold a literal one.
        std::replace(text.begin(), text.end(), '#', GetParam());
        return text;
    }
};

// A GOST list with a price; the title holds what a CSV must quote and what would split a row
// of tab-separated cells.
TEST_P(SheetExport, TheSheetAsThePageTheClipboardAndACsvFileHaveIt) {
    const std::string price = WithSeparator("1#5");
    // The first and third entries share length and diameter but are not adjacent, so they must
    // merge: 1 + 2 = 3 pieces, 3 x 0,0775 = 0,2325.
    const std::vector<TLogEntry> entries{{"3", "17", "1"}, {"3,5", "17", "2"}, {"3", "17", "2"}};
    TLogTally tally(GostVolumes);
    tally.Reset();
    for (const TLogEntry &e : entries) tally.Calculate(e.length, e.diameter, e.count);
    // The total comes from a tally fed the same entries; the sheet takes it as an argument, so
    // list and total must match.
    const TTallySheet sheet = LogSheet(GostVolumes, entries, tally.Total(), price);
    const TSheetHeading heading{"Склад \"Север\";\tштабель 2", "18.12.2026 09:30",
                                "18.12.2026 11:05"};

    // The sum is 0,4175 x 1,5 = 0,62625, shown as 0,63. The length stays "3,5" under either
    // separator because it is a key of the volume table, not a formatted number.
    const std::string table = WithSeparator(
        "3\t17\t3\t0#0775\t0#2325\n"
        "3,5\t17\t2\t0#0925\t0#1850\n"
        "Итого\t\t5\t\t0#4175\n"
        "Цена за 1 м³\t\t\t\t1#5\n"
        "Сумма\t\t\t\t0#63");
    const std::string header = "Длина, м\tДиаметр, см\tШтук\tОбъем 1 шт., м³\tОбъем, м³\n";
    EXPECT_EQ(PageTable(sheet), header + table);

    // The length key is a number with the separator in use.
    std::string clipboardTable = table;
    // Changes only the length cell, the first "3,5" in the text; under the comma it changes
    // nothing.
    clipboardTable.replace(clipboardTable.find("3,5"), 3, WithSeparator("3#5"));
    // The tab in the title becomes a space here, while the CSV keeps it inside a quoted field with
    // the inner quotes doubled.
    EXPECT_EQ(ClipboardText(heading, sheet),
              "Склад \"Север\"; штабель 2\n"
              "Стандарт\tГОСТ 2708-75\n"
              "Начат\t18.12.2026 09:30\n"
              "Составлен\t18.12.2026 11:05\n"
              "\n" +
                  header + clipboardTable);

    // The same bytes whatever the separator in use.
    EXPECT_EQ(CsvText(heading, sheet),
              "\xEF\xBB\xBF"
              "\"Склад \"\"Север\"\";\tштабель 2\";;;;\r\n"
              "Стандарт;ГОСТ 2708-75;;;\r\n"
              "Начат;18.12.2026 09:30;;;\r\n"
              "Составлен;18.12.2026 11:05;;;\r\n"
              ";;;;\r\n"
              "Длина, м;Диаметр, см;Штук;Объем 1 шт., м³;Объем, м³\r\n"
              "3;17;3;0,0775;0,2325\r\n"
              "3,5;17;2;0,0925;0,1850\r\n"
              "Итого;;5;;0,4175\r\n"
              "Цена за 1 м³;;;;1,5\r\n"
              "Сумма;;;;0,63\r\n");
}

// Boards: six columns, the pieces in the fourth; sizes as typed on the page, as plain numbers
// in the exports. An empty list has its header and a total of 0.
TEST_P(SheetExport, BoardsAndAnEmptyList) {
    // Listed widest first, so the expected rows also show the sorting by width.
    const std::vector<TBoardEntry> entries{{WithSeparator("2#50"), "10", "400", "3"},
                                           {WithSeparator("#5"), "10", "400", "1"}};
    TBoardTally tally;
    tally.Reset();
    for (const TBoardEntry &e : entries) tally.Calculate(e.width, e.height, e.length, e.count);
    const TTallySheet sheet = BoardSheet(entries, tally.Total(), "");
    const TSheetHeading heading{"Кубатура доски", "1", "2"};
    const std::string header =
        "Ширина, см\tВысота, см\tДлина, см\tШтук\tОбъем 1 шт., м³\tОбъем, м³\n";
    // 0,5 x 10 x 400 cm is 2000 cm³, or 0,0020 m³. Rows have four decimals, the total five.
    EXPECT_EQ(PageTable(sheet), header + WithSeparator("#5\t10\t400\t1\t0#0020\t0#0020\n"
                                                       "2#50\t10\t400\t3\t0#0100\t0#0300\n"
                                                       "Итого\t\t\t4\t\t0#03200"));
    // Boards have no standard, so its line is left out.
    EXPECT_EQ(ClipboardText(heading, sheet), "Кубатура доски\nНачат\t1\nСоставлен\t2\n\n" + header +
                                                 WithSeparator("0#5\t10\t400\t1\t0#0020\t0#0020\n"
                                                               "2#5\t10\t400\t3\t0#0100\t0#0300\n"
                                                               "Итого\t\t\t4\t\t0#03200"));
    const std::string csv = CsvText(heading, sheet);
    // The line breaks on both sides pin the whole row, not just part of one.
    EXPECT_NE(csv.find("\r\n0,5;10;400;1;0,0020;0,0020\r\n"), std::string::npos) << csv;

    const TTallySheet empty = BoardSheet({}, 0, "");
    EXPECT_EQ(PageTable(empty), header + WithSeparator("Итого\t\t\t0\t\t0#00000"));
    EXPECT_EQ(PageTable(LogSheet(IsoVolumes, {}, 0, "")),
              WithSeparator("Длина, м\tДиаметр, см\tШтук\tОбъем 1 шт., м³\tОбъем, м³\n"
                            "Итого\t\t0\t\t0#0000"));
}

// Test names may hold only letters, digits and underscores, so the separators are spelled out.
INSTANTIATE_TEST_SUITE_P(Separators, SheetExport, ::testing::Values(',', '.'),
                         [](const auto &info) { return info.param == ',' ? "Comma" : "Point"; });

}  // namespace
}  // namespace brusvol
