// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logic/digit_text.h"
#include "logic/exact_decimal.h"

namespace brusvol {

// A running exact sum of count texts. The page's counts, whole numbers of a few digits, are
// added in an integer, inline: far faster than in decimal digit strings, and in WebAssembly
// without a call that could throw, which costs a trip through JavaScript (a tap's answer sums a
// long list). Any other text is added exactly in decimal.
class TCountSum {
  public:
    // Throws as TExactDecimal::FromText.
    void Add(std::string_view count, char separator) {
        std::uint64_t value = 0;
        if (!ReadWhole(count, value) || whole_ >= kWholeLimit - value) {
            AddExactly(count, separator);
            return;
        }
        whole_ += value;
    }

    TExactDecimal Value() const;

  private:
    // Whole counts of up to 18 digits go into the integer, which holds sums below 10^19.
    static constexpr std::size_t kWholeDigits = 18;
    static constexpr std::uint64_t kWholeLimit = 10'000'000'000'000'000'000U;

    static constexpr bool ReadWhole(std::string_view count, std::uint64_t &value) {
        if (count.empty() || count.size() > kWholeDigits) return false;
        for (const char c : count) {
            if (!detail::IsDigit(c)) return false;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return true;
    }

    // A count that is no short whole number, or one that the integer cannot take any more.
    void AddExactly(std::string_view count, char separator);

    std::uint64_t whole_ = 0;
    TExactDecimal rest_;
};

}  // namespace brusvol
