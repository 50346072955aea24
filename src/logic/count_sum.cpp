// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/count_sum.h"

#include <string>

namespace brusvol {

void TCountSum::AddExactly(std::string_view count, char separator) {
    std::uint64_t value = 0;
    if (!ReadWhole(count, value)) {
        rest_ += TExactDecimal::FromText(count, separator);
        return;
    }
    // The integer is full: its sum goes into the decimal one.
    rest_ += TExactDecimal::FromText(std::to_string(whole_), separator);
    whole_ = value;
}

TExactDecimal TCountSum::Value() const {
    return rest_ + TExactDecimal::FromText(std::to_string(whole_), '.');
}

}  // namespace brusvol
