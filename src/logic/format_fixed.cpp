// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "logic/big_uint.h"
#include "logic/digit_text.h"
#include "logic/numeric_text.h"
#include "logic/wide_multiply.h"

namespace brusvol {

namespace {

// Significant digits that every text is rounded to first.
constexpr int kDigits = 18;

// Significant digits of the scientific form, used from 10^kDigits up.
constexpr int kScientificDigits = 15;

// Number of decimals that a pattern "0.0..0" asks for.
int DecimalsOf(std::string_view pattern) {
    const auto point = pattern.find('.');
    if (pattern != "0" && (point != 1 || pattern[0] != '0' ||
                           pattern.find_first_not_of('0', point + 1) != std::string_view::npos)) {
        throw std::invalid_argument("FormatFixed: unsupported pattern");
    }
    return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

// The kDigits most significant digits of a value, and the decimal exponent of the first.
struct LeadingDigits {
    std::string digits = std::string(kDigits, '0');
    int power = 0;
};

// A finite non-zero magnitude as significand * 2^exponent.
struct BinaryValue {
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
};

BinaryValue BinaryOf(Extended magnitude) {
    const auto biased = static_cast<std::int64_t>(magnitude.SignExponent() & Extended::kMaxBiased);
    // A denormal has the exponent of the smallest normal and no leading bit.
    return {magnitude.Significand(), (biased == 0 ? 1 : biased) - Extended::kBias - 63};
}

// floor(value / 10^scale) when it is below 2^64, and how the remainder compares with one half.
struct ScaledDigits {
    bool tooLarge = false;
    std::uint64_t quotient = 0;
    std::strong_ordering half = std::strong_ordering::equal;
};

// The exact powers of ten that fit in 128 bits, 10^0 to 10^38.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};
constexpr std::size_t kWidePowers = 39;
constexpr std::array<Wide, kWidePowers> kPowersOfTen = [] {
    std::array<Wide, kWidePowers> powers{};
    powers[0] = {0, 1};
    for (std::size_t i = 1; i < kWidePowers; ++i) {
        std::uint64_t carry = 0;
        std::uint64_t low = 0;
        detail::MultiplyWide(powers[i - 1].low, 10, carry, low);
        powers[i] = {powers[i - 1].high * 10 + carry, low};
    }
    return powers;
}();

// The 64 bits of n from bit first on (zeros beyond its end).
std::uint64_t BitsFrom(const std::array<std::uint64_t, 3> &n, std::size_t first) {
    const std::size_t word = first / 64;
    const auto bit = static_cast<unsigned>(first % 64);
    const auto at = [&n](std::size_t i) { return i < n.size() ? n[i] : 0; };
    return bit == 0 ? at(word) : (at(word) >> bit) | (at(word + 1) << (64 - bit));
}

// Whether any of the bits of n below bit count is set.
bool AnyBitBelow(const std::array<std::uint64_t, 3> &n, std::size_t count) {
    for (std::size_t word = 0; word < n.size() && word * 64 < count; ++word) {
        const std::size_t bits = count - word * 64;
        const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
        if ((n[word] & mask) != 0) return true;
    }
    return false;
}

// The common case, a value below 10^17 that needs at most 38 more digits and has bits below the
// point: significand * 10^-scale in 192 bits, divided by 2^-exponent by a shift.
ScaledDigits ScaleByShift(const BinaryValue &value, int scale) {
    const Wide &power = kPowersOfTen[static_cast<std::size_t>(-scale)];
    std::array<std::uint64_t, 3> n{};  // least significant first
    std::uint64_t carry = 0;
    detail::MultiplyWide(value.significand, power.low, n[1], n[0]);
    detail::MultiplyWide(value.significand, power.high, n[2], carry);
    n[1] += carry;
    if (n[1] < carry) ++n[2];
    const auto shift = static_cast<std::size_t>(-value.exponent);
    ScaledDigits digits;
    digits.tooLarge = BitsFrom(n, shift + 64) != 0 || BitsFrom(n, shift + 128) != 0;
    digits.quotient = BitsFrom(n, shift);
    const bool halfBit = (BitsFrom(n, shift - 1) & 1U) != 0;
    digits.half = !halfBit                    ? std::strong_ordering::less
                  : AnyBitBelow(n, shift - 1) ? std::strong_ordering::greater
                                              : std::strong_ordering::equal;
    return digits;
}

// Any value and scale, in big integers.
ScaledDigits ScaleExactly(const BinaryValue &value, int scale) {
    detail::BigUint numerator(static_cast<std::uint32_t>(value.significand >> 32));
    numerator.MulAdd(1U << 16, 0);
    numerator.MulAdd(1U << 16, static_cast<std::uint32_t>(value.significand & 0xFFFFFFFFU));
    detail::BigUint denominator(1);
    if (value.exponent >= 0) {
        numerator.ShiftLeft(value.exponent);
    } else {
        denominator.ShiftLeft(-value.exponent);
    }
    if (scale >= 0) {
        denominator.MulPow10(scale);
    } else {
        numerator.MulPow10(-scale);
    }
    detail::BigUint limit = denominator;
    limit.ShiftLeft(64);
    ScaledDigits digits;
    if (numerator >= limit) {
        digits.tooLarge = true;
        return digits;
    }
    digits.quotient = detail::DivideToUint64(numerator, denominator);
    numerator.ShiftLeft(1);
    digits.half = numerator <=> denominator;
    return digits;
}

// The estimate of the first digit's power, from the binary exponent; off by one at most, which
// the caller corrects, so its rounding does not reach the result.
int EstimatePower(const BinaryValue &value) {
    const double log10Of2 = 0.301029995663981195;
    return static_cast<int>(std::floor(std::log10(static_cast<double>(value.significand)) +
                                       static_cast<double>(value.exponent) * log10Of2));
}

// Rounded to nearest-even from the exact binary value of a finite magnitude.
LeadingDigits LeadingDigitsOf(Extended magnitude) {
    LeadingDigits leading;
    if (magnitude.IsZero()) return leading;
    constexpr std::uint64_t kLow = 100'000'000'000'000'000;  // 10^(kDigits - 1)
    const BinaryValue value = BinaryOf(magnitude);
    int power = EstimatePower(value);
    ScaledDigits digits;
    for (;;) {
        const int scale = power - (kDigits - 1);
        digits = scale < 0 && scale >= -38 && value.exponent < 0 ? ScaleByShift(value, scale)
                                                                 : ScaleExactly(value, scale);
        if (digits.tooLarge || digits.quotient >= kLow * 10) {
            ++power;
        } else if (digits.quotient < kLow) {
            --power;
        } else {
            break;
        }
    }
    if (digits.half > 0 || (digits.half == 0 && (digits.quotient & 1U) != 0)) {
        if (++digits.quotient == kLow * 10) {
            digits.quotient = kLow;
            ++power;
        }
    }
    leading.digits = std::to_string(digits.quotient);
    leading.power = power;
    return leading;
}

// The first keep digits; a dropped part of one half or more rounds away from zero, which the
// first dropped digit decides. A carry into a new first digit raises the power.
std::string RoundDigits(LeadingDigits &leading, int keep) {
    if (keep < 0) return {};
    std::string kept = leading.digits.substr(0, static_cast<std::size_t>(std::min(keep, kDigits)));
    if (keep < kDigits && leading.digits[static_cast<std::size_t>(keep)] >= '5' &&
        detail::IncrementDigits(kept)) {
        kept.insert(kept.begin(), '1');
        ++leading.power;
    }
    return kept;
}

// d[<separator>ddd]E<power>: no '+', no leading zeros in the power, no trailing zeros.
std::string ScientificText(LeadingDigits leading, bool negative, char separator) {
    std::string kept = RoundDigits(leading, kScientificDigits);
    kept.erase(kept.find_last_not_of('0') + 1);
    std::string out = negative ? "-" : "";
    out += kept[0];
    if (kept.size() > 1) {
        out += separator;
        out.append(kept, 1);
    }
    return out + "E" + std::to_string(leading.power);
}

// The integer digits and exactly decimals decimals; no minus on a result that rounds to zero.
std::string FixedText(LeadingDigits leading, int decimals, bool negative, char separator) {
    std::string kept = RoundDigits(leading, leading.power + 1 + decimals);
    const int integerDigits = leading.power + 1;  // after any carry
    // Zeros on the right when the digits end before the last decimal.
    const int totalDigits = integerDigits + decimals;
    if (static_cast<int>(kept.size()) < totalDigits) {
        kept.append(static_cast<std::size_t>(totalDigits - static_cast<int>(kept.size())), '0');
    }
    std::string integerPart = "0";
    std::string fraction;
    if (integerDigits > 0) {
        integerPart = kept.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = kept.substr(static_cast<std::size_t>(integerDigits));
    } else {
        // Zeros on the left for values below one.
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + kept;
        fraction.resize(static_cast<std::size_t>(decimals), '0');
    }
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !allZero ? "-" : "";
    out += integerPart;
    if (decimals > 0) {
        out += separator;
        out += fraction;
    }
    return out;
}

}  // namespace

std::string FormatFixed(Extended value, std::string_view pattern) {
    const int decimals = DecimalsOf(pattern);
    // Every figure shown is a checked result, so a NaN or an infinity is a fault of the program.
    if (!value.IsFinite()) throw std::invalid_argument("FormatFixed: not a finite value");
    const LeadingDigits leading = LeadingDigitsOf(Abs(value));
    const bool negative = value.IsNegative();
    if (value != 0 && leading.power >= kDigits) {
        return ScientificText(leading, negative, DecimalSeparator());
    }
    return FixedText(leading, decimals, negative, DecimalSeparator());
}

}  // namespace brusvol
