// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "logic/numeric_text.h"

namespace brusvol {

Volume StoreVolume(Extended value) {
    const auto stored = static_cast<Volume>(value);
    if (!std::isfinite(stored)) throw OverflowError();
    return stored;
}

Extended CheckedMul(Extended a, Extended b) {
    const Extended product = a * b;
    if (!product.IsFinite()) throw OverflowError();
    return product;
}

Extended CheckedDiv(Extended dividend, Extended divisor) {
    if (divisor == 0) throw DivisionByZeroError();
    const Extended quotient = dividend / divisor;
    if (!quotient.IsFinite()) throw OverflowError();
    return quotient;
}

}  // namespace brusvol
