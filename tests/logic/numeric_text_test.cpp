// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/numeric_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brusvol {

// Failures show the value in the x87's fields.
void PrintTo(Extended value, std::ostream *out) {
    *out << std::hex << value.SignExponent() << ':' << value.Significand() << std::dec << " ("
         << static_cast<double>(value) << ')';
}

namespace {

// Every test starts from the separator of the Russian settings the program is made for.
class NumericText : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator(','); }
};

// The sizes keep the comma whatever the setting, and the separator in use.
TEST_F(NumericText, FiltersKeepDigitsTheCommaAndTheSeparator) {
    struct Case {
        char separator;
        std::string in, decimalChars, digits;
    };
    const Case cases[] = {
        {',', "1a2,5.b", "12,5", "125"},
        {',', "", "", ""},
        {',', "1a2,5", "12,5", "125"},
        {',', "2.5", "25", "25"},
        {',', ",,", ",,", ""},
        {',', "٣ ½ \xff\xfe-+e", "", ""},  // non-ASCII digits and invalid UTF-8 are dropped too
        {'.', "1a2,5.b", "12,5.", "125"},
        {'.', "2.5", "2.5", "25"},
        {'.', "2,5", "2,5", "25"},
        {'.', "٣ ½ \xff\xfe-+e", "", ""},
    };
    for (const auto &c : cases) {
        SetDecimalSeparator(c.separator);
        EXPECT_EQ(KeepDecimalChars(c.in), c.decimalChars) << c.in << " under " << c.separator;
        EXPECT_EQ(KeepDigits(c.in), c.digits) << c.in << " under " << c.separator;
    }
}

// The cursor stays after the character it followed; | marks it, before and after filtering.
TEST_F(NumericText, FilteringKeepsTheCursorAfterItsCharacter) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"12a|34", "12|34"},  // a rejected character typed in the middle
        {"a|1234", "|1234"}, {"1234x|", "1234|"},
        {"1.2|.3", "12|3"},  {"ж1|2", "1|2"},  // a two-byte character before the cursor
        {"|", "|"},
    };
    for (const auto &c : cases) {
        std::string text = c.before;
        const std::size_t cursor = text.find('|');
        text.erase(cursor, 1);
        const TFilteredText kept = FilterInput(&KeepDigits, text, cursor);
        // Joined, not inserted: GCC 12 at -O3 sees a false overlap (-Wrestrict) in insert.
        const std::string_view view = kept.text;
        const std::string shown =
            std::string(view.substr(0, kept.cursor)) + '|' + std::string(view.substr(kept.cursor));
        EXPECT_EQ(shown, c.after) << c.before;
    }
    EXPECT_EQ(FilterInput(&KeepDecimalChars, "1,x5", 3).cursor, 2U);
    EXPECT_EQ(FilterInput(&KeepDigits, "12", 99).cursor, 2U);  // beyond the end: at the end
}

struct ParseCase {
    const char *text;
    Extended expected;
};

TEST_F(NumericText, ParseDecimalReadsNumbers) {
    const ParseCase cases[] = {
        {",", 0.0L},
        {",5", 0.5L},
        {"5,", 5.0L},
        {"007", 7.0L},
        {"  -2,5  ", -2.5L},
        {"+3", 3.0L},
        {"1,5E3", 1500.0L},
        {"15e-1", 1.5L},
        {"0,0775", 0.0775L},
        {"1E4932", 1E4932L},
        {"1E-4951", 0.0L},
        {"3,6E-4951", 3.6E-4951L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        // Twenty digits at or above 2^64, beyond a 64-bit integer.
        {"18446744073709551616", 18446744073709551616.0L},
        {"99999999999999999999", 99999999999999999999.0L},
        {"0,99999999999999999999", 0.99999999999999999999L},
        {"0,1", 0.1L},
        {"1E-30", 1E-30L},
        {"4,5E+2", 450.0L},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << c.text;
    }
}

TEST_F(NumericText, ParseDecimalRejectsWithTheFieldsWholeText) {
    const char *const bad[] = {"",    " ",       "1,2,3", ",,",      "+",   "-",
                               "E5",  "1E",      "1E+",   "12a",     "1 2", "\t1",
                               "2.5", "1E99999", "--1",   "1,5E3,5", "\xff"};
    for (const char *text : bad) {
        try {
            ParseDecimal(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST_F(NumericText, ParseDecimalRoundsLongTextsCorrectly) {
    // Halfway between 1 and the next extended value, 1 + 2^-64: a tie to the even 1, then a
    // trailing digit far away that must tip it upwards.
    const std::string half = "1,0000000000000000000542101086242752217003726400434970855712890625";
    EXPECT_EQ(ParseDecimal(half), 1.0L);
    EXPECT_EQ(ParseDecimal(half + std::string(20000, '0') + "1"),
              Extended(1) + std::numeric_limits<Extended>::epsilon());
    // The smallest denormal and the largest finite value.
    EXPECT_EQ(ParseDecimal("3,6451995318824746025E-4951"),
              std::numeric_limits<Extended>::denorm_min());
    EXPECT_EQ(ParseDecimal("1,18973149535723176502E4932"), std::numeric_limits<Extended>::max());
    EXPECT_THROW(ParseDecimal("1,18973149535723176509E4932"), ConversionError);
}

// The exact decimal text of m * 2^e: m * 5^-e with the power -e for e < 0, m * 2^e for e >= 0,
// worked out in base 10^9 apart from the code under test.
std::string ExactDecimal(std::string_view m, int e) {
    constexpr std::uint64_t kBase = 1'000'000'000;
    std::vector<std::uint64_t> limbs;  // least significant first
    for (auto end = m.size(); end > 0; end -= std::min<std::size_t>(end, 9)) {
        const auto begin = end - std::min<std::size_t>(end, 9);
        limbs.push_back(std::stoull(std::string(m.substr(begin, end - begin))));
    }
    for (int left = std::abs(e); left > 0; left -= 12) {
        std::uint64_t factor = 1;
        for (int i = 0; i < std::min(left, 12); ++i) factor *= e < 0 ? 5 : 2;
        std::uint64_t carry = 0;
        for (auto &limb : limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = product % kBase;
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase) limbs.push_back(carry % kBase);
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string limb = std::to_string(*it);
        text.append(9 - limb.size(), '0').append(limb);
    }
    return e < 0 ? text + "E" + std::to_string(e) : text;
}

// Texts whose nearest extended value takes more than one rounding to find. The values are
// glibc's strtold's, written exactly.
TEST_F(NumericText, ParseDecimalRoundsEveryTextToTheNearestEven) {
    struct Case {
        std::string text;
        long double expected;
    };
    // The x87's smallest denormal, not this machine's long double's: a 128-bit one (arm64,
    // WebAssembly) reaches further down.
    const long double unit = 0x1p-16445L;
    const Case cases[] = {
        // One rounding of the quotient, not a second of a rounded reciprocal.
        {"0,9", 0xe.666666666666666p-4L},
        {"0,05", 0xc.ccccccccccccccdp-8L},
        // Scaled by 10^±28, whose 66 bits a 64-bit scale would round first.
        {"0,0000000000000000000000000003", 0xb.e25c875e240978ap-95L},
        {"5E-28", 0x9.e74d1b791e07e48p-94L},
        {"13E28", 0xd.206bd6493f08f77p+93L},
        {"1,7E29", 0x8.9532d10881d4a1dp+94L},
        // Exact ties between two neighbours go to the even one, up or down.
        {"18446744073709551617", 0x1p64L},
        {"-18446744073709551619", -0x1.0000000000000004p64L},
        {"1,0000000000000000001626303258728256651011179201304912567138671875",
         0x1.0000000000000004p0L},
        // Ties between denormals, each some 11,500 digits long: half a unit, 1.5, 2.5, 3.5; and
        // 1.5 and 2.5 units off by 2^-10 of a unit, rounded once to the nearest.
        {ExactDecimal("1", -16446), 0.0L},
        {ExactDecimal("3", -16446), 2 * unit},
        {ExactDecimal("5", -16446), 2 * unit},
        {ExactDecimal("7", -16446), 4 * unit},
        {ExactDecimal("3071", -16456), unit},
        {ExactDecimal("5121", -16456), 3 * unit},
        // Digits beyond the 12,000 kept still count: towards the power, and a non-zero one
        // among them, though zeros follow it, tips a tie.
        {"1" + std::string(13000, '0') + "E-13000", 1.0L},
        {"1,0000000000000000000542101086242752217003726400434970855712890625" +
             std::string(13000, '0') + "100",
         0x1.0000000000000002p0L},
        {"1E-99999999999999999999", 0.0L},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(static_cast<long double>(ParseDecimal(c.text)), c.expected)
            << c.text.substr(0, 70);
    }
    // Halfway between the largest value and the next power of two, which is beyond the range: the
    // tie goes to the even side, out of range.
    EXPECT_THROW(ParseDecimal(ExactDecimal("36893488147419103231", 16319)), ConversionError);
    EXPECT_THROW(ParseDecimal("1E99999999999999999999"), ConversionError);
}

TEST_F(NumericText, ParseDecimalIsLinearOnHugeTexts) {
    const std::string count(400, '9');
    EXPECT_EQ(ParseDecimal(count), 1E400L);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ParseDecimal(std::string(100000, '7')), ConversionError);
    EXPECT_EQ(ParseDecimal("," + std::string(100000, '3')),
              ParseDecimal(",3333333333333333333333333"));
    EXPECT_EQ(ParseDecimal(std::string(100000, '0') + "5"), 5.0L);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(NumericText, ParseDecimalFollowsTheSeparator) {
    SetDecimalSeparator('.');
    EXPECT_EQ(ParseDecimal("2.5"), 2.5L);
    EXPECT_EQ(ParseDecimal("25"), 25.0L);
    EXPECT_THROW(ParseDecimal("2,5"), ConversionError);
}

struct FormatCase {
    Extended value;
    const char *pattern;
    const char *expected;
};

TEST_F(NumericText, FormatFixedRoundsAsDocumented) {
    const FormatCase cases[] = {
        {1.5L, "0.000", "1,500"},
        {0.0L, "0.000", "0,000"},
        {-0.0004, "0.000", "0,000"},
        {-0.0005, "0.000", "-0,001"},
        {0.125, "0.00", "0,13"},
        // 0.1249999999999999997: its 18 digits give 0.125 first, whose half rounds up.
        {0xf.fffffffffffffd4p-7L, "0.00", "0,13"},
        {2.675, "0.00", "2,67"},  // the double lies below 2.675
        {1e18, "0.000", "1E18"},
        {1.5e20, "0.000", "1,5E20"},
        {-2.5e19, "0.00", "-2,5E19"},
        {-1e-17, "0.000", "0,000"},
        {-0.0L, "0.00", "0,00"},
        {0.0775, "0.000", "0,077"},   // the double just below 0.0775
        {0.0775L, "0.000", "0,078"},  // the extended value just above it
        {0.03125, "0.0000", "0,0313"},
        {0.03125, "0.00000", "0,03125"},
        {9.9996, "0.000", "10,000"},
        {0.52, "0.000", "0,520"},
        {999999999999999999.0L, "0.00", "999999999999999999,00"},
        {123456789.123456789L, "0.00000", "123456789,12346"},
        {1.234567890123456789e25L, "0.00", "1,23456789012346E25"},
        {9.99999999999999999e20L, "0.00", "1E21"},  // the carry raises the power
        {1e300, "0.0000", "1E300"},
        {std::numeric_limits<Extended>::denorm_min(), "0.00000", "0,00000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.pattern), c.expected) << static_cast<double>(c.value);
    }
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatFixed(0.52, "0.000"), "0.520");
    EXPECT_EQ(FormatFixed(1.5e20, "0.000"), "1.5E20");
}

// Every figure shown is a checked result: anything else is a fault of the program.
TEST_F(NumericText, FormatFixedRefusesWhatTheProgramNeverShows) {
    EXPECT_THROW(FormatFixed(0.5, "0.0#"), std::invalid_argument);
    EXPECT_THROW(FormatFixed(0.5, "#.00"), std::invalid_argument);
    EXPECT_THROW(FormatFixed(std::numeric_limits<Extended>::infinity(), "0.00"),
                 std::invalid_argument);
    EXPECT_THROW(FormatFixed(std::numeric_limits<Extended>::quiet_NaN(), "0.00"),
                 std::invalid_argument);
}

TEST_F(NumericText, FailureTextsAndTheErrorBox) {
    EXPECT_STREQ(DivisionByZeroError().what(), "Floating point division by zero");
    EXPECT_STREQ(OverflowError().what(), "Floating point overflow");
    EXPECT_EQ(ErrorBoxText(ConversionError("").what()), "'' is not a valid floating point value.");
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText("done."), "done.");
    EXPECT_EQ(ErrorBoxText("1-"), "1-");  // '-' (45) is below the full stop
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST_F(NumericText, KeptResultsNeverHoldAnInfinity) {
    EXPECT_EQ(StoreVolume(0.5L), 0.5);
    EXPECT_THROW(StoreVolume(1e400L), OverflowError);
    EXPECT_EQ(StoreVolume(1e-400L), 0.0);  // underflow is no error
    EXPECT_THROW(CheckedMul(1e4000L, 1e4000L), OverflowError);
    EXPECT_THROW(CheckedDiv(1, 0), DivisionByZeroError);
    EXPECT_THROW(CheckedDiv(1e6L, 1e-4940L), OverflowError);
}

}  // namespace
}  // namespace brusvol
