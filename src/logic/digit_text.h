// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Digit-string helpers shared by the reading and the writing of numbers.

#include <string>

namespace brusvol::detail {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one unit to the last digit of a digit string; returns true when a new leading 1 is needed.
inline bool IncrementDigits(std::string &digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace brusvol::detail
