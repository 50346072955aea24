// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reference models that the fuzz targets hold the logic against. They share no code with it:
// numbers come from glibc (strtold_l, snprintf of a long double in the "C" locale, both exact),
// the documented rounding and grammar are redone in plain digit-string arithmetic.
//
// They do share its design, so they are no independent proof of these parts: the grammar is
// scanned in the same way, the rounding is done on decimal digits in the same way, the three
// failure sentences are written out again from the same description, and the tally model takes
// its volumes from the code's own table cells (the table tests check those against the formula
// and the table's shape). What they prove on their own is the binary arithmetic: the values,
// the exact digits of a long double, the running totals and where the filters put the cursor.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace brusvol::fuzz {

// The exact decimal expansion of a finite long double: digits without leading or trailing zeros
// (empty for zero); the first digit stands for 10^exponent.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
ExactDecimal ExactDecimalOf(long double value);

// The text with k decimals as the documented rules make it: 18 significant digits rounded to
// nearest-even, then k decimals rounded half away from zero, or the scientific form from 1e18 up.
std::string ReferenceFormat(long double value, int decimals, char separator);

// The value of a field text under the documented grammar, or nothing when the text is not a
// number or is beyond the extended range.
std::optional<long double> ReferenceParse(std::string_view text, char separator);

// The conversion failure's text for a field, as what() carries it: a C string, so a field holding
// a NUL byte (which the input filters never let through) shows only up to it.
std::string ConversionText(std::string_view field);

// Prints what went wrong and stops the fuzzer, which keeps the input as a crash.
[[noreturn]] inline void Fail(const std::string &what) {
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %s\n", what.c_str());
    std::abort();
}

// The message is only built when the check fails, which keeps the fuzzers fast.
#define FUZZ_CHECK(condition, message)                    \
    do {                                                  \
        if (!(condition)) ::brusvol::fuzz::Fail(message); \
    } while (false)

// A printable view of a text that may hold any bytes, cut to a readable length.
std::string Shown(std::string_view text);

// The value with 21 significant digits, for failure messages.
std::string Shown(long double value);

}  // namespace brusvol::fuzz
