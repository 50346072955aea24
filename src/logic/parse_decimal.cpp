// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "logic/big_uint.h"
#include "logic/digit_text.h"
#include "logic/numeric_text.h"

namespace brusvol {

namespace {

using detail::BigUint;
using detail::IsDigit;

// A converted value, or nothing when it is beyond the extended range.
using Converted = std::optional<Extended>;

// Significant digits of the longest text that needs them all: the exact halfway point between
// two denormals has about 11,500. Later digits only tell whether anything non-zero follows.
constexpr std::size_t kMaxSignificantDigits = 12'000;

// The binary exponent of the extended type's smallest unit in the last place, a denormal's.
constexpr std::int64_t kMinUlpExponent =
    std::numeric_limits<Extended>::min_exponent - 64;  // -16445

Converted DecimalToExtended(const std::string &digits, std::int64_t exponent);

// Short texts: both operands are exact, so one multiplication or division rounds correctly.
// Returns false when the text is too long for that.
bool ShortToExtended(const std::string &digits, std::int64_t exponent, Extended &result) {
    constexpr int kMaxExactPow10 = 27;  // 5^27 < 2^64
    if (digits.size() > 19 || exponent < -kMaxExactPow10 || exponent > kMaxExactPow10) {
        return false;
    }
    std::uint64_t integer = 0;
    for (const char c : digits) integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
    Extended scale = 1;
    for (std::int64_t i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) scale *= 10;
    result = exponent < 0 ? static_cast<Extended>(integer) / scale
                          : static_cast<Extended>(integer) * scale;
    return true;
}

// Long texts: the value lies between its first digits and those digits plus one unit in the
// last; when both bounds round alike, so does the value. Returns false when they differ: only
// texts within a hair of a tie between two extended values need all their digits.
bool BoundsToExtended(const std::string &digits, std::int64_t exponent, Converted &result) {
    constexpr std::size_t kBoundDigits = 40;
    if (digits.size() <= kBoundDigits) return false;
    const std::string lower = digits.substr(0, kBoundDigits);
    std::string upper = lower;
    if (detail::IncrementDigits(upper)) upper.insert(upper.begin(), '1');
    const auto dropped = static_cast<std::int64_t>(digits.size() - kBoundDigits);
    const Converted low = DecimalToExtended(lower, exponent + dropped);
    if (!low) {
        result = std::nullopt;  // the lower bound is already beyond the range
        return true;
    }
    const Converted high = DecimalToExtended(upper, exponent + dropped);
    if (!high || *low != *high) return false;
    result = low;
    return true;
}

// numerator / denominator scaled by 2^-ulpExponent, so that the quotient has 64 bits, or fewer
// for a denormal.
struct ScaledQuotient {
    BigUint numerator;
    BigUint denominator;
    std::int64_t ulpExponent = 0;
};

ScaledQuotient Scale(const BigUint &numerator, const BigUint &denominator,
                     std::int64_t ulpExponent) {
    ScaledQuotient scaled{numerator, denominator, ulpExponent};
    if (ulpExponent < 0) {
        scaled.numerator.ShiftLeft(-ulpExponent);
    } else {
        scaled.denominator.ShiftLeft(ulpExponent);
    }
    return scaled;
}

// The value numerator / denominator lies in [2^(e0-1), 2^(e0+1)): one more bit when the first
// guess leaves a quotient of 65 bits.
ScaledQuotient ScaleTo64Bits(const BigUint &numerator, const BigUint &denominator) {
    const std::int64_t e0 = numerator.BitLength() - denominator.BitLength();
    ScaledQuotient scaled = Scale(numerator, denominator, std::max(e0 - 64, kMinUlpExponent));
    BigUint limit = scaled.denominator;
    limit.ShiftLeft(64);
    if (scaled.numerator >= limit) {
        scaled = Scale(numerator, denominator, scaled.ulpExponent + 1);
    }
    return scaled;
}

// Rounds the quotient to nearest, a tie to even: twice the remainder against the divisor.
void RoundHalfEven(ScaledQuotient &scaled, std::uint64_t &quotient) {
    scaled.numerator.ShiftLeft(1);
    const auto order = scaled.numerator <=> scaled.denominator;
    if (order < 0 || (order == 0 && (quotient & 1U) == 0)) return;
    if (quotient == std::numeric_limits<std::uint64_t>::max()) {
        quotient = std::uint64_t{1} << 63;
        ++scaled.ulpExponent;
    } else {
        ++quotient;
    }
}

// Any text: the exact fraction digits / 10^-exponent, divided out in big integers.
Converted ExactToExtended(const std::string &digits, std::int64_t exponent) {
    BigUint numerator;
    for (const char c : digits) numerator.MulAdd(10, static_cast<std::uint32_t>(c - '0'));
    BigUint denominator(1);
    if (exponent >= 0) {
        numerator.MulPow10(exponent);
    } else {
        denominator.MulPow10(-exponent);
    }
    ScaledQuotient scaled = ScaleTo64Bits(numerator, denominator);
    std::uint64_t quotient = detail::DivideToUint64(scaled.numerator, scaled.denominator);
    RoundHalfEven(scaled, quotient);
    if (scaled.ulpExponent + 64 > std::numeric_limits<Extended>::max_exponent) return std::nullopt;
    const Extended result = Ldexp(Extended(quotient), scaled.ulpExponent);
    if (!result.IsFinite()) return std::nullopt;
    return result;
}

// digits (no leading zeros, not empty) times 10^exponent, rounded to nearest-even in the extended
// type.
Converted DecimalToExtended(const std::string &digits, std::int64_t exponent) {
    const auto magnitude = exponent + static_cast<std::int64_t>(digits.size());
    if (magnitude > std::numeric_limits<Extended>::max_exponent10 + 2) return std::nullopt;
    if (magnitude < std::numeric_limits<Extended>::min_exponent10 - 30) {
        return Extended{0};  // below half the smallest denormal
    }
    Extended shortResult = 0;
    if (ShortToExtended(digits, exponent, shortResult)) return shortResult;
    Converted bounded;
    if (BoundsToExtended(digits, exponent, bounded)) return bounded;
    return ExactToExtended(digits, exponent);
}

// Reads [blanks][sign][digits][separator digits][E[sign]digits][blanks] as
// significant * 10^exponent; digits past the kept ones only leave a sticky 1.
class DecimalScanner {
  public:
    DecimalScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    Extended Scan() {
        SkipBlanks();
        const bool negative = Sign();
        Mantissa();
        Exponent();
        SkipBlanks();
        if (pos_ != text_.size()) throw ConversionError(text_);
        const Extended magnitude = Value();
        return negative ? -magnitude : magnitude;
    }

  private:
    bool AtDigit() const { return pos_ < text_.size() && IsDigit(text_[pos_]); }

    bool At(char a, char b) const {
        return pos_ < text_.size() && (text_[pos_] == a || text_[pos_] == b);
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    // Takes an optional sign; true for a minus.
    bool Sign() {
        if (!At('+', '-')) return false;
        return text_[pos_++] == '-';
    }

    void Mantissa() {
        bool sawMantissa = false;
        for (; AtDigit(); ++pos_, sawMantissa = true) TakeDigit(text_[pos_], false);
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            sawMantissa = true;
            for (++pos_; AtDigit(); ++pos_) TakeDigit(text_[pos_], true);
        }
        if (!sawMantissa) throw ConversionError(text_);
    }

    void TakeDigit(char c, bool fractional) {
        if (significant_.empty() && c == '0') {
            if (fractional) --exponent_;
        } else if (significant_.size() < kMaxSignificantDigits) {
            significant_.push_back(c);
            if (fractional) --exponent_;
        } else {
            sticky_ = sticky_ || c != '0';
            if (!fractional) ++exponent_;
        }
    }

    void Exponent() {
        if (!At('E', 'e')) return;
        ++pos_;
        const bool negativePower = Sign();
        if (!AtDigit()) throw ConversionError(text_);
        // Any power beyond this puts every value out of range or to zero.
        constexpr std::int64_t kPowerCap = 1'000'000'000;
        std::int64_t power = 0;
        for (; AtDigit(); ++pos_) power = std::min(power * 10 + (text_[pos_] - '0'), kPowerCap);
        exponent_ += negativePower ? -power : power;
    }

    // The magnitude of the digits taken, without trailing zeros.
    Extended Value() {
        if (significant_.empty()) return 0;
        if (sticky_) {
            significant_.push_back('1');
            --exponent_;
        }
        const auto lastNonZero = significant_.find_last_not_of('0');
        exponent_ += static_cast<std::int64_t>(significant_.size() - lastNonZero - 1);
        significant_.resize(lastNonZero + 1);
        const Converted magnitude = DecimalToExtended(significant_, exponent_);
        if (!magnitude) throw ConversionError(text_);
        return *magnitude;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::string significant_;
    std::int64_t exponent_ = 0;
    bool sticky_ = false;
};

}  // namespace

Extended ParseDecimal(std::string_view text) { return ParseDecimal(text, DecimalSeparator()); }

Extended ParseDecimal(std::string_view text, char separator) {
    return DecimalScanner(text, separator).Scan();
}

}  // namespace brusvol
