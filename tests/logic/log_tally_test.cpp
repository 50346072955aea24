// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/log_tally.h"

#include <gtest/gtest.h>

#include <string>

namespace brusvol {
namespace {

class LogTally : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(','); }
    TLogTally iso{IsoVolumes};
    TLogTally gost{GostVolumes};
};

TEST_F(LogTally, OneCalculationGivesItsLineAndTotal) {
    struct Case {
        const TLogVolumeTable *table;
        const char *length, *diameter, *count, *line, *total;
    };
    const Case cases[] = {
        {&IsoVolumes, "3,5", "20", "4", "Бревно 3,5м диаметром 20см 4шт = 0,520куба.", "0,520"},
        {&IsoVolumes, "3", "16", "1", "Бревно 3м диаметром 16см 1шт = 0,072куба.", "0,072"},
        {&GostVolumes, "3", "16", "1", "Бревно 3м диаметром 16см 1шт = 0,069куба.", "0,069"},
        {&GostVolumes, "6", "50", "1", "Бревно 6м диаметром 50см 1шт = 1,410куба.", "1,410"},
        // Four-decimal cells are held as the nearest double, which decides the third decimal.
        {&GostVolumes, "3", "17", "1", "Бревно 3м диаметром 17см 1шт = 0,077куба.", "0,077"},
        {&GostVolumes, "3,5", "17", "1", "Бревно 3,5м диаметром 17см 1шт = 0,092куба.", "0,092"},
        {&GostVolumes, "4", "19", "1", "Бревно 4м диаметром 19см 1шт = 0,134куба.", "0,134"},
        {&GostVolumes, "6", "17", "1", "Бревно 6м диаметром 17см 1шт = 0,174куба.", "0,174"},
        {&GostVolumes, "3", "17", "2", "Бревно 3м диаметром 17см 2шт = 0,155куба.", "0,155"},
        // Field texts stand in the line as typed; texts outside the table give 0.
        {&IsoVolumes, "3", "16", "007", "Бревно 3м диаметром 16см 007шт = 0,504куба.", "0,504"},
        {&IsoVolumes, "", "16", "1", "Бревно м диаметром 16см 1шт = 0,000куба.", "0,000"},
        {&IsoVolumes, "4,", "1", "3", "Бревно 4,м диаметром 1см 3шт = 0,000куба.", "0,000"},
        {&IsoVolumes, "3", "16", "0", "Бревно 3м диаметром 16см 0шт = 0,000куба.", "0,000"},
    };
    for (const auto &c : cases) {
        TLogTally tally(*c.table);
        EXPECT_EQ(tally.Reset(), "___");
        const auto result = tally.Calculate(c.length, c.diameter, c.count);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.totalText, c.total) << c.line;
        EXPECT_TRUE(tally.UndoAvailable());
    }
}

TEST_F(LogTally, UndoTakesOffTheLastCalculationOnly) {
    iso.Reset();
    EXPECT_EQ(iso.Calculate("3,5", "20", "4").totalText, "0,520");
    EXPECT_EQ(iso.Calculate("3", "20", "1").totalText, "0,629");
    EXPECT_EQ(iso.Undo(), "0,520");
    EXPECT_FALSE(iso.UndoAvailable());
    EXPECT_EQ(iso.Undo(), "0,520");  // one step deep: nothing more to take off
    EXPECT_EQ(iso.Total(), 0.52);

    EXPECT_EQ(iso.Calculate("3", "16", "0").totalText, "0,520");
    EXPECT_EQ(iso.Undo(), "0,520");
    EXPECT_EQ(iso.Reset(), "___");
    EXPECT_EQ(iso.Total(), 0.0);
}

// A reset ends what the last calculation offered: an undo after it must not take that
// calculation off the fresh total.
TEST_F(LogTally, ResetWithdrawsTheUndo) {
    iso.Reset();
    iso.Calculate("3,5", "20", "4");
    EXPECT_EQ(iso.Reset(), "___");
    EXPECT_FALSE(iso.UndoAvailable());
    EXPECT_EQ(iso.Undo(), "___");
    EXPECT_EQ(iso.Total(), 0.0);
}

TEST_F(LogTally, AFailedCalculationChangesNothing) {
    iso.Reset();
    iso.Calculate("3,5", "20", "4");
    iso.Calculate("3", "20", "1");
    const std::string hugeCount(400, '9');
    struct Failure {
        std::string count;
        const char *text;
    };
    const Failure failures[] = {
        {"", "'' is not a valid floating point value"},
        {"1,2,3", "'1,2,3' is not a valid floating point value"},
        {hugeCount, "Floating point overflow"},  // converts, but the volume is beyond a double
        {std::string(5000, '9'), nullptr},       // beyond the extended range itself
    };
    for (const auto &f : failures) {
        try {
            iso.Calculate("3", "16", f.count);
            ADD_FAILURE() << "no failure for " << f.count.substr(0, 20);
        } catch (const CalculationError &e) {
            const std::string expected =
                f.text ? f.text : "'" + f.count + "' is not a valid floating point value";
            EXPECT_EQ(e.what(), expected);
        }
        EXPECT_TRUE(iso.UndoAvailable());
    }
    // The undo still takes off the last successful calculation, 0.109.
    EXPECT_EQ(iso.Undo(), "0,520");
    // With the undo used, a failure does not offer it again.
    for (const auto &f : failures) {
        EXPECT_THROW(iso.Calculate("3", "16", f.count), CalculationError);
        EXPECT_FALSE(iso.UndoAvailable());
    }
    EXPECT_EQ(iso.Undo(), "0,520");
}

TEST_F(LogTally, TheTotalOverflowsWithoutChangingAnything) {
    gost.Reset();
    const std::string count = "1" + std::string(308, '0');  // 1e308 logs of 1.41 m3 each
    EXPECT_EQ(gost.Calculate("6", "50", count).totalText, "1,41E308");
    EXPECT_THROW(gost.Calculate("6", "50", count), OverflowError);        // the total
    EXPECT_THROW(gost.Calculate("6", "49", count), OverflowError);        // another volume
    EXPECT_THROW(gost.Calculate("6", "50", count + "0"), OverflowError);  // the volume
    EXPECT_EQ(gost.Total(), 1.41e308);
    // The undo takes off the volume that was added, not one whose total did not fit.
    EXPECT_EQ(gost.Undo(), "0,000");
}

}  // namespace
}  // namespace brusvol
