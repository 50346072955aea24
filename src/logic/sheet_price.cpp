// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/exact_decimal.h"
#include "logic/tally_sheet.h"

namespace brusvol {

std::optional<TSheetPrice> PriceOf(Volume total, std::string_view price) {
    if (price.empty()) return std::nullopt;
    const Extended sum = CheckedMul(Extended{total}, ParseDecimal(price));
    return TSheetPrice{TExactDecimal::FromText(price).Text(), FormatFixed(sum, "0.00")};
}

}  // namespace brusvol
