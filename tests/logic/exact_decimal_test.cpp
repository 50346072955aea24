// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/numeric_text.h"
#include "logic/tally_pieces.h"

namespace brusvol {
namespace {

class ExactDecimal : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator(','); }
};

TExactDecimal Exact(const std::string &text) { return TExactDecimal::FromText(text); }

// Every text that ParseDecimal reads, by its exact value; the rest as ParseDecimal fails.
TEST_F(ExactDecimal, ReadsWhatParseDecimalReads) {
    const std::string nines(400, '9');
    struct Case {
        std::string text, value;
    };
    const Case cases[] = {
        {"12", "12"},    {"007", "7"},         {",5", "0,5"},        {"5,", "5"},
        {",", "0"},      {"-0", "0"},          {" +2,50 ", "2,5"},   {"-,0012", "-0,0012"},
        {"1E3", "1000"}, {"25e-3", "0,025"},   {"1,5E+1", "15"},     {"0,1e-2", "0,001"},
        {nines, nines},  {"0E999999999", "0"}, {"1000,000", "1000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Exact(c.text).Text(), c.value) << c.text;
        EXPECT_NO_THROW(ParseDecimal(c.text)) << c.text;
    }
    for (const std::string text : {"", " ", "1,2,3", ",,", "+", "E5", "1E", "1E+", "1 2", "2.5"}) {
        EXPECT_THROW(Exact(text), ConversionError) << text;
        EXPECT_THROW(ParseDecimal(text), ConversionError) << text;
    }
    // Digits too far from the separator to be summed within reason.
    EXPECT_THROW(Exact("1E-100001"), OverflowError);
    EXPECT_THROW(Exact("1E100000"), OverflowError);
    EXPECT_EQ(Exact("1E-100000").Fixed(0), "0");
    SetDecimalSeparator('.');
    EXPECT_EQ(Exact("2.50").Text(), "2.5");
    EXPECT_THROW(Exact("2,5"), ConversionError);
}

TEST_F(ExactDecimal, SumsProductsAndOrderAreExact) {
    const std::string nines(400, '9');
    struct Case {
        std::string a, b, sum, product;
    };
    const Case cases[] = {
        {nines, "1", "1" + std::string(400, '0'), nines},
        {nines, nines, "1" + std::string(399, '9') + "8", ""},
        {"0,1", "0,2", "0,3", "0,02"},  // what a double gets wrong
        {"3", "0,0775", "3,0775", "0,2325"},
        {"1E20", "1", "100000000000000000001", "100000000000000000000"},
        {"5", "-7,5", "-2,5", "-37,5"},
        {"-5", "5", "0", "-25"},
        {"0", "-1,25", "-1,25", "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((Exact(c.a) + Exact(c.b)).Text(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((Exact(c.b) + Exact(c.a)).Text(), c.sum) << c.b << " + " << c.a;
        if (!c.product.empty()) {
            EXPECT_EQ((Exact(c.a) * Exact(c.b)).Text(), c.product) << c.a;
        }
    }
    const std::vector<std::string> ascending{"-1E3", "-2,5", "-2", "0",  "0,0001",
                                             "2",    "2,5",  "10", nines};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(Exact(ascending[i]), Exact(ascending[i + 1])) << ascending[i];
    }
    EXPECT_EQ(Exact("2,5"), Exact("2,50"));
    EXPECT_EQ(Exact("0"), Exact("-0,000"));
}

TEST_F(ExactDecimal, FixedRoundsAHalfAwayFromZero) {
    struct Case {
        std::string value;
        int decimals;
        std::string text;
    };
    const Case cases[] = {
        {"0,2325", 4, "0,2325"},   {"7", 4, "7,0000"},          {"0", 4, "0,0000"},
        {"0,03125", 4, "0,0313"},  {"0,03124999", 4, "0,0312"}, {"-0,03125", 4, "-0,0313"},
        {"9,99995", 4, "10,0000"}, {"0,00004", 4, "0,0000"},    {"-0,00004", 4, "0,0000"},
        {"0,000051", 4, "0,0001"}, {"12,5", 0, "13"},           {"1E-9", 4, "0,0000"},
    };
    for (const auto &c : cases) EXPECT_EQ(Exact(c.value).Fixed(c.decimals), c.text) << c.value;
}

TEST_F(ExactDecimal, ToExtendedRoundsAsParseDecimal) {
    const std::string texts[] = {"0,1",     "2,5",
                                 "-0,0775", "123456789012345678901234567890",
                                 "1E-4940", std::string(400, '7')};
    for (const auto &text : texts) EXPECT_EQ(Exact(text).ToExtended(), ParseDecimal(text)) << text;
    EXPECT_THROW((Exact("1E4932") * Exact("20")).ToExtended(), OverflowError);
}

// The pieces of a list are the exact sum of its count texts, never a rounded one.
TEST_F(ExactDecimal, PiecesSumTheCountTextsExactly) {
    const std::string big = "1" + std::string(399, '0');  // 10^399: a double would lose the 1s
    const std::vector<TLogEntry> logs{{"3", "16", big},  {"3", "16", "1"},  {"6", "50", "007"},
                                      {"3", "17", "1"},  {"4", "16", "2"},  {"3", "x", "5"},
                                      {"3", "16", ",5"}, {"3", "16", "1E2"}};
    EXPECT_EQ(Pieces(logs).Text(), "1" + std::string(396, '0') + "116,5");
    const TDiameterCounts counts = DiameterCounts(logs, "3");
    EXPECT_EQ(counts[0].Text(), "1" + std::string(396, '0') + "101,5");  // 16 cm
    EXPECT_EQ(counts[1].Text(), "1");                                    // 17 cm
    EXPECT_EQ(counts[34].Text(), "0");                                   // 50 cm
    EXPECT_EQ(DiameterCounts(logs, "6")[34].Text(), "7");
    EXPECT_EQ(Pieces(std::vector<TLogEntry>{}).Text(), "0");
    const std::vector<TBoardEntry> boards{{"10", "5", "600", "2"}, {"10", "5", "600", big}};
    EXPECT_EQ(Pieces(boards).Text(), "1" + std::string(398, '0') + "2");
    // Counts whose sum outgrows 64 bits.
    const std::vector<TLogEntry> many(20, {"3", "16", std::string(18, '9')});
    EXPECT_EQ(Pieces(many).Text(), "1" + std::string(17, '9') + "80");
}

}  // namespace
}  // namespace brusvol
