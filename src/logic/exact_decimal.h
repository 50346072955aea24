// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "logic/extended.h"

namespace brusvol {

// A decimal number held exactly, digits times a power of ten: what a count text states, so that
// sums of counts of any length, and a count times a table's cell, lose nothing.
class TExactDecimal {
  public:
    TExactDecimal() = default;  // zero

    // The value of a text in ParseDecimal's grammar, with the separator in use or a given one.
    // Throws ConversionError where the grammar fails, and OverflowError for a text whose digits
    // reach beyond kMaxPosition places on either side of the separator, which cannot be summed
    // exactly within reason (ParseDecimal itself refuses more than about 4,933 integer digits).
    static TExactDecimal FromText(std::string_view text);
    static TExactDecimal FromText(std::string_view text, char separator);
    static constexpr std::int64_t kMaxPosition = 100'000;

    friend TExactDecimal operator+(const TExactDecimal &a, const TExactDecimal &b);
    friend TExactDecimal operator*(const TExactDecimal &a, const TExactDecimal &b);
    TExactDecimal &operator+=(const TExactDecimal &other) { return *this = *this + other; }

    friend std::strong_ordering operator<=>(const TExactDecimal &a, const TExactDecimal &b);
    friend bool operator==(const TExactDecimal &a, const TExactDecimal &b) = default;

    // Every digit, with the separator in use and no exponent: "12", "0,5", "-3,25".
    std::string Text() const;
    // Rounded to decimals places, a dropped half away from zero, as FormatFixed rounds; no minus
    // on a value that rounds to zero.
    std::string Fixed(int decimals) const;
    // Rounded once to the extended type, as ParseDecimal rounds its text; OverflowError beyond
    // its range.
    Extended ToExtended() const;

  private:
    TExactDecimal(bool negative, std::string digits, std::int64_t exponent);

    // The number of a digit's place: 0 for units, -1 for tenths. Only for a value that is not 0.
    std::int64_t TopPlace() const {
        return exponent_ + static_cast<std::int64_t>(digits_.size()) - 1;
    }

    bool negative_ = false;
    // No leading or trailing zeros; empty for zero, which has no sign.
    std::string digits_;
    std::int64_t exponent_ = 0;
};

}  // namespace brusvol
