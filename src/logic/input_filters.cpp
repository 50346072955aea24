// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "logic/digit_text.h"
#include "logic/numeric_text.h"

namespace brusvol {

// The comma whatever the setting, as the program is made for the Russian one; the separator in use
// too, or under the point no fractional size could be typed at all.
std::string KeepDecimalChars(std::string_view text) {
    const char separator = DecimalSeparator();
    std::string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [&](char c) { return detail::IsDigit(c) || c == ',' || c == separator; });
    return kept;
}

std::string KeepDigits(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), detail::IsDigit);
    return kept;
}

TFilteredText FilterInput(TInputFilter filter, std::string_view text, std::size_t cursor) {
    const std::string_view beforeCursor = text.substr(0, std::min(cursor, text.size()));
    return {filter(text), filter(beforeCursor).size()};
}

}  // namespace brusvol
