// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/tally_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/board_tally.h"
#include "logic/exact_decimal.h"
#include "logic/log_tally.h"

namespace brusvol {
namespace {

class TallySheet : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(','); }
};

// The texts of a group as the page shows them: keys, pieces, one piece's volume, the group's.
std::vector<std::string> Texts(const TSheetGroup &group) {
    std::vector<std::string> texts;
    for (const TSheetCell &key : group.keys) texts.push_back(key.text);
    texts.insert(texts.end(), {group.pieces, group.unitVolume, group.volume});
    return texts;
}

// The sheet of a list as the calculator made it, with the calculator's own total.
TTallySheet SheetOf(const TLogVolumeTable &table, const std::vector<TLogEntry> &entries,
                    const char *price = "") {
    TLogTally tally(table);
    tally.Reset();
    for (const TLogEntry &e : entries) tally.Calculate(e.length, e.diameter, e.count);
    return LogSheet(table, entries, tally.Total(), price);
}

// Each entry calculated with its own separator, as a list kept from before a change of it is.
TTallySheet SheetOf(const std::vector<TBoardEntry> &entries) {
    TBoardTally tally;
    tally.Reset();
    for (const TBoardEntry &e : entries) {
        SetDecimalSeparator(e.separator);
        tally.Calculate(e.width, e.height, e.length, e.count);
    }
    SetDecimalSeparator(',');
    return BoardSheet(entries, tally.Total(), "");
}

using Rows = std::vector<std::vector<std::string>>;

void ExpectGroups(const TTallySheet &sheet, const Rows &expected) {
    ASSERT_EQ(sheet.groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Texts(sheet.groups[i]), expected[i]);
}

// Groups in the table's order whatever the list's; texts that are no keys after the keys, as
// first seen; the volumes worked out by hand from the cells.
TEST_F(TallySheet, LogsGroupByLengthAndDiameterInTheTablesOrder) {
    const TTallySheet iso = SheetOf(IsoVolumes, {{"4", "20", "2"},
                                                 {"3", "16", "5"},
                                                 {"4", "20", "3"},
                                                 {"7", "20", "2"},
                                                 {"3,5", "20", "1"},
                                                 {"3", "50", "1"},
                                                 {"3", "15", "4"},
                                                 {"3", "16", "0"},
                                                 {"3.5", "16", "1"}});
    ExpectGroups(iso, {{"3", "16", "5", "0,0720", "0,3600"},
                       {"3", "50", "1", "0,6250", "0,6250"},
                       {"3", "15", "4", "0,0000", "0,0000"},
                       {"3,5", "20", "1", "0,1300", "0,1300"},
                       {"4", "20", "5", "0,1520", "0,7600"},
                       {"7", "20", "2", "0,0000", "0,0000"},
                       {"3.5", "16", "1", "0,0000", "0,0000"}});
    EXPECT_EQ(iso.pieces, "19");
    EXPECT_EQ(iso.volume, "1,8750");
    EXPECT_EQ(iso.standard, "ISO 4480-83");

    // Four-decimal cells: a group's volume is its pieces times the cell, not the sum of its
    // lines' rounded volumes (three lines of 0,077 would give 0,2310).
    const TTallySheet gost = SheetOf(GostVolumes, {{"3", "17", "1"},
                                                   {"6", "17", "1"},
                                                   {"3", "17", "1"},
                                                   {"3,5", "17", "2"},
                                                   {"4", "19", "1"},
                                                   {"3", "16", "1"},
                                                   {"3", "17", "1"}});
    ExpectGroups(gost, {{"3", "16", "1", "0,0690", "0,0690"},
                        {"3", "17", "3", "0,0775", "0,2325"},
                        {"3,5", "17", "2", "0,0925", "0,1850"},
                        {"4", "19", "1", "0,1335", "0,1335"},
                        {"6", "17", "1", "0,1745", "0,1745"}});
    EXPECT_EQ(gost.pieces, "8");
    EXPECT_EQ(gost.volume, "0,7945");
    EXPECT_EQ(gost.standard, "ГОСТ 2708-75");
}

// Long lists as a yard makes them, with taken-back lines: every group's volume is its pieces
// times its cell, and the group volumes as printed add up to the total as printed.
TEST_F(TallySheet, LogGroupVolumesAddUpToTheTotal) {
    for (const TLogVolumeTable *table : {&IsoVolumes, &GostVolumes}) {
        for (const std::size_t lines : {std::size_t{40}, std::size_t{1000}}) {
            TLogTally tally(*table);
            tally.Reset();
            std::vector<TLogEntry> entries;
            std::uint32_t seed = 12345;
            const auto next = [&seed](std::uint32_t n) {
                seed = seed * 1664525U + 1013904223U;
                return (seed >> 8) % n;
            };
            while (entries.size() < lines) {
                const TLogEntry entry{std::string(kLogLengths[next(6)]),
                                      std::string(kLogDiameters[next(35)]),
                                      std::to_string(lines == 40 ? 1 : next(60))};
                tally.Calculate(entry.length, entry.diameter, entry.count);
                entries.push_back(entry);
                if (next(10) == 0) {  // a line taken back
                    tally.Undo();
                    entries.pop_back();
                }
            }
            const TTallySheet sheet = LogSheet(*table, entries, tally.Total(), "");
            TExactDecimal pieces;
            TExactDecimal volume;
            for (const TSheetGroup &group : sheet.groups) {
                const TExactDecimal groupPieces = TExactDecimal::FromText(group.pieces);
                EXPECT_EQ((groupPieces * TExactDecimal::FromText(group.unitVolume)).Fixed(4),
                          group.volume);
                pieces += groupPieces;
                volume += TExactDecimal::FromText(group.volume);
            }
            EXPECT_EQ(pieces.Text(), sheet.pieces) << lines << " lines";
            EXPECT_EQ(volume.Fixed(4), sheet.volume) << lines << " lines";
        }
    }
}

// Equal sizes are one group however written (with either separator), shown as first typed,
// ascending by width, height, length; a group's volume is what one calculation of all its pieces
// keeps.
TEST_F(TallySheet, BoardsGroupBySizeValues) {
    const TTallySheet sheet = SheetOf(std::vector<TBoardEntry>{{"2,5", "10", "400", "3"},
                                                               {"25", "12,5", "100", "1"},
                                                               {"2,50", "10,0", "400", "2"},
                                                               {"25", "12,5", "100", "1"},
                                                               {"10", "5", "600", "2"},
                                                               {"2,5", "8", "400", "1"},
                                                               {"2.5", "10", "4E2", "1", '.'}});
    ExpectGroups(sheet, {{"2,5", "8", "400", "1", "0,0080", "0,0080"},
                         {"2,5", "10", "400", "6", "0,0100", "0,0600"},
                         {"10", "5", "600", "2", "0,0300", "0,0600"},
                         // Two 0,03125 boards: 0,0625, not twice the rounded 0,0313.
                         {"25", "12,5", "100", "2", "0,0313", "0,0625"}});
    EXPECT_EQ(sheet.pieces, "11");
    EXPECT_EQ(sheet.volume, "0,19050");
    EXPECT_EQ(sheet.groups[1].keys[1].number, "10");  // «10,0» as a plain number
    EXPECT_TRUE(sheet.standard.empty());

    // A count of 400 digits, of boards small enough to keep the volume in range.
    const std::string tiny = "," + std::string(399, '0') + "1";  // 10^-400 cm
    const std::string count = "1" + std::string(399, '0');
    const TTallySheet huge =
        SheetOf(std::vector<TBoardEntry>{{tiny, "1", "1", count}, {tiny, "1", "1", "1"}});
    ASSERT_EQ(huge.groups.size(), 1U);
    EXPECT_EQ(huge.groups[0].pieces, "1" + std::string(398, '0') + "1");
    EXPECT_EQ(huge.groups[0].keys[0].text, tiny);
    EXPECT_EQ(huge.pieces, huge.groups[0].pieces);
}

TEST_F(TallySheet, PriceGivesTheSumRoundedOnce) {
    struct Case {
        double total;
        const char *price, *perCubicMetre, *sum;
    };
    const Case cases[] = {
        {1.875, "1,5", "1,5", "2,81"},
        {2.5, "1,25", "1,25", "3,13"},  // 3,125: a half rounds away from zero
        {2.5, "1000,50", "1000,5", "2501,25"},
        {0.5, "-2", "-2", "-1,00"},
        {1e20, "1", "1", "1E20"},
        // The total as kept, the double just below 0.0775, times the price: 0,77 where 0,775
        // would give 0,78 (as the log line of 0,0775 m³ reads 0,077).
        {0.0775, "10", "10", "0,77"},
        {0.0775, "100", "100", "7,75"},
    };
    for (const auto &c : cases) {
        const std::optional<TSheetPrice> price = PriceOf(c.total, c.price);
        ASSERT_TRUE(price) << c.price;
        EXPECT_EQ(price->perCubicMetre, c.perCubicMetre);
        EXPECT_EQ(price->sum, c.sum) << c.total << " x " << c.price;
    }
    EXPECT_FALSE(PriceOf(1, ""));
    try {
        PriceOf(1, "1,5 руб");
        ADD_FAILURE() << "a price that cannot be read";
    } catch (const ConversionError &e) {
        EXPECT_STREQ(e.what(), "'1,5 руб' is not a valid floating point value");
    }
    EXPECT_THROW(PriceOf(1.41e308, "1E4625"), OverflowError);
    EXPECT_THROW(SheetOf(GostVolumes, {{"3", "16", "1"}}, " "), ConversionError);
    EXPECT_EQ(SheetOf(GostVolumes, {{"3", "16", "2"}}, "1,5").price->sum, "0,21");
}

}  // namespace
}  // namespace brusvol
