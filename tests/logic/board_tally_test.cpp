// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/board_tally.h"

#include <gtest/gtest.h>

#include <string>

namespace brusvol {
namespace {

class BoardTally : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        EXPECT_EQ(tally.Reset(), "___");
    }
    TBoardTally tally;
};

TEST_F(BoardTally, CalculationsGiveLinesAndTotal) {
    struct Case {
        const char *width, *height, *length, *count, *line, *total;
    };
    // One running tally: each row's total includes the rows above it.
    const Case cases[] = {
        {"0", "0", "0", "1", "Доска шириной 0см высотой 0см длиной0см 1шт = 0,0000куб.", "0,00000"},
        {"10", "5", "600", "2", "Доска шириной 10см высотой 5см длиной600см 2шт = 0,0600куб.",
         "0,06000"},
        {"2,5", "10", "400", "3", "Доска шириной 2,5см высотой 10см длиной400см 3шт = 0,0300куб.",
         "0,09000"},
        // Exactly 0.03125: the line rounds the half away from zero, the total shows it whole.
        {"25", "12,5", "100", "1", "Доска шириной 25см высотой 12,5см длиной100см 1шт = 0,0313куб.",
         "0,12125"},
        {",", "007", "1", "5", "Доска шириной ,см высотой 007см длиной1см 5шт = 0,0000куб.",
         "0,12125"},
    };
    for (const auto &c : cases) {
        const auto result = tally.Calculate(c.width, c.height, c.length, c.count);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.totalText, c.total) << c.line;
    }
    EXPECT_EQ(tally.Reset(), "___");
    EXPECT_EQ(tally.Calculate("25", "12,5", "100", "1").totalText, "0,03125");
}

TEST_F(BoardTally, BoardsPerCubicMetre) {
    struct Case {
        const char *width, *height, *length, *figure;
    };
    const Case cases[] = {
        {"10", "5", "600", "33,33"},
        {",00000000000001", "1", "1", "1E20"},
        {"100", "100", "100", "1,00"},
        {"3", "3", "3", "37037,04"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tally.BoardsPerCubicMetre(c.width, c.height, c.length),
                  std::string("ТАКИХ ДОСОК НА 1 КУБИЧЕСКИЙ МЕТР НУЖНО ") + c.figure + " ШТУК");
    }
}

TEST_F(BoardTally, FailuresChangeNothing) {
    tally.Calculate("10", "5", "600", "2");
    struct Case {
        const char *width, *height, *length, *count;
        const char *calculateFailure;  // nullptr: Calculate succeeds
        const char *perCubicMetreFailure;
    };
    const Case cases[] = {
        {"10", "5", "600", "", "'' is not a valid floating point value", nullptr},
        {"", "5", "600", "1", "'' is not a valid floating point value",
         "'' is not a valid floating point value"},
        {"10", "1,,5", "600", "1", "'1,,5' is not a valid floating point value",
         "'1,,5' is not a valid floating point value"},
        {"0", "0", "0", "1", nullptr, "Floating point division by zero"},
        {",", "5", "600", "1", nullptr, "Floating point division by zero"},
        {"1E3000", "1E3000", "1", "1", "Floating point overflow", "Floating point overflow"},
        // With two bad fields the first names the error: width, height, length, count.
        {"a", "b", "600", "1", "'a' is not a valid floating point value",
         "'a' is not a valid floating point value"},
        {"10", "b", "c", "d", "'b' is not a valid floating point value",
         "'b' is not a valid floating point value"},
        {"10", "5", "c", "d", "'c' is not a valid floating point value",
         "'c' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        const auto failure = [](auto call) -> std::string {
            try {
                call();
                return "";
            } catch (const CalculationError &e) {
                return e.what();
            }
        };
        const Volume before = tally.Total();
        const std::string calculated =
            failure([&] { tally.Calculate(c.width, c.height, c.length, c.count); });
        EXPECT_EQ(calculated, c.calculateFailure ? c.calculateFailure : "");
        if (c.calculateFailure) {
            EXPECT_EQ(tally.Total(), before);
        }
        const std::string perCubicMetre =
            failure([&] { tally.BoardsPerCubicMetre(c.width, c.height, c.length); });
        EXPECT_EQ(perCubicMetre, c.perCubicMetreFailure ? c.perCubicMetreFailure : "");
    }
}

TEST_F(BoardTally, OverflowChangesNothing) {
    // One volume beyond a double.
    EXPECT_THROW(tally.Calculate("100", "100", "100", std::string(310, '9')), OverflowError);
    EXPECT_EQ(tally.Total(), 0.0);
    // 1e308 boards of one cubic metre fit a double; twice as many do not, though the sum still
    // fits the extended type, so only the store of the total can catch it.
    const std::string count = "1" + std::string(308, '0');
    tally.Calculate("100", "100", "100", count);
    EXPECT_THROW(tally.Calculate("100", "100", "100", count), OverflowError);
    EXPECT_EQ(tally.Total(), 1e308);
}

}  // namespace
}  // namespace brusvol
