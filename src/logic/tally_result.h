// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace brusvol {

// What one calculation gives the window: the line for its list and the total's new text.
struct TTallyResult {
    std::string line;
    std::string totalText;
};

// The total label's text before the first calculation after a reset.
inline constexpr std::string_view kNoTotalText = "___";

}  // namespace brusvol
