// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "logic/wide_multiply.h"

namespace brusvol {

namespace {

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr std::int64_t kMinExponent = 1 - Extended::kBias;  // of the leading bit: -16382
constexpr std::int64_t kMaxExponent = Extended::kBias;      // 16383

// A finite non-zero magnitude (significand + rest / 2^64) * 2^(exponent - 63) on the way to being
// rounded: the significand's leading bit set, the bits below it in rest, whose lowest bit also
// stands for anything non-zero shifted out beyond it (sticky).
struct Unrounded {
    bool negative = false;
    std::int64_t exponent = 0;
    std::uint64_t significand = 0;
    std::uint64_t rest = 0;
};

// (high, low) shifted right by count, the bits shifted out kept as a sticky lowest bit.
void ShiftRightSticky(std::uint64_t &high, std::uint64_t &low, std::int64_t count) {
    if (count <= 0) return;
    if (count >= 128) {
        low = (high | low) != 0 ? 1 : 0;
        high = 0;
        return;
    }
    if (count >= 64) {
        const auto within = static_cast<unsigned>(count - 64);
        const std::uint64_t lost = (within == 0 ? 0 : high << (64 - within)) | low;
        low = (within == 0 ? high : high >> within) | (lost != 0 ? 1 : 0);
        high = 0;
        return;
    }
    const auto by = static_cast<unsigned>(count);
    const bool lost = (low << (64 - by)) != 0;
    low = (low >> by) | (high << (64 - by)) | (lost ? 1 : 0);
    high >>= by;
}

Extended Infinity(bool negative) {
    return Extended::FromBits(
        static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0U) | Extended::kMaxBiased),
        kLeadingBit);
}

Extended Zero(bool negative) {
    return Extended::FromBits(negative ? static_cast<std::uint16_t>(Extended::kSignBit) : 0, 0);
}

Extended NaN() { return std::numeric_limits<Extended>::quiet_NaN(); }

// Rounds to nearest-even at 64 bits, or at fewer below the smallest normal exponent.
Extended Round(Unrounded value) {
    if (value.exponent < kMinExponent) {
        ShiftRightSticky(value.significand, value.rest, kMinExponent - value.exponent);
        value.exponent = kMinExponent;
    }
    const bool up =
        value.rest > kLeadingBit || (value.rest == kLeadingBit && (value.significand & 1U) != 0);
    if (up && ++value.significand == 0) {
        value.significand = kLeadingBit;
        ++value.exponent;
    }
    if (value.exponent > kMaxExponent) return Infinity(value.negative);
    // A denormal, or a zero, keeps the biased exponent 0; one rounded up to the leading bit is
    // the smallest normal.
    const auto biased = (value.significand & kLeadingBit) != 0
                            ? static_cast<unsigned>(value.exponent + Extended::kBias)
                            : 0U;
    return Extended::FromBits(
        static_cast<std::uint16_t>((value.negative ? Extended::kSignBit : 0U) | biased),
        value.significand);
}

// A finite non-zero value with its leading bit set, denormals normalised.
Unrounded Unpack(Extended value) {
    Unrounded unpacked;
    unpacked.negative = value.IsNegative();
    const unsigned biased = value.SignExponent() & Extended::kMaxBiased;
    const std::uint64_t significand = value.Significand();
    const int shift = std::countl_zero(significand);
    unpacked.significand = significand << shift;
    unpacked.exponent =
        (biased == 0 ? kMinExponent : static_cast<std::int64_t>(biased) - Extended::kBias) - shift;
    return unpacked;
}

// |a| >= |b|, both finite and non-zero.
Extended AddMagnitudes(const Unrounded &a, Unrounded b) {
    std::uint64_t bHigh = b.significand;
    std::uint64_t bLow = 0;
    ShiftRightSticky(bHigh, bLow, a.exponent - b.exponent);
    Unrounded sum{a.negative, a.exponent, a.significand, 0};
    if (a.negative == b.negative) {
        sum.rest = bLow;
        sum.significand += bHigh;
        if (sum.significand < bHigh) {  // a carry out of the leading bit
            ShiftRightSticky(sum.significand, sum.rest, 1);
            sum.significand |= kLeadingBit;
            ++sum.exponent;
        }
        return Round(sum);
    }
    sum.rest = std::uint64_t{0} - bLow;
    sum.significand -= bHigh + (bLow != 0 ? 1 : 0);
    if (sum.significand == 0 && sum.rest == 0) return Zero(false);  // exact cancellation
    // Normalise: more than one place only when the shift above dropped nothing.
    if (sum.significand == 0) {
        sum.significand = std::exchange(sum.rest, 0);
        sum.exponent -= 64;
    }
    const int shift = std::countl_zero(sum.significand);
    if (shift != 0) {
        sum.significand = (sum.significand << shift) | (sum.rest >> (64 - shift));
        sum.rest <<= shift;
        sum.exponent -= shift;
    }
    return Round(sum);
}

bool MagnitudeBelow(const Unrounded &a, const Unrounded &b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// The special operands of a sum: NaNs, infinities and zeros.
bool AddSpecial(Extended a, Extended b, Extended &result) {
    if (a.IsNaN() || b.IsNaN()) {
        result = NaN();
    } else if (!a.IsFinite()) {
        result = !b.IsFinite() && a.IsNegative() != b.IsNegative() ? NaN() : a;
    } else if (!b.IsFinite()) {
        result = b;
    } else if (a.IsZero()) {
        result = b.IsZero() ? Zero(a.IsNegative() && b.IsNegative()) : b;
    } else if (b.IsZero()) {
        result = a;
    } else {
        return false;
    }
    return true;
}

// The special operands of a product or quotient; zeroIsDivisor tells which zero makes a NaN with
// which infinity.
bool MulDivSpecial(Extended a, Extended b, bool divide, Extended &result) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsNaN() || b.IsNaN()) {
        result = NaN();
    } else if (!a.IsFinite()) {
        result = (divide ? !b.IsFinite() : b.IsZero()) ? NaN() : Infinity(negative);
    } else if (!b.IsFinite()) {
        result = divide ? Zero(negative) : (a.IsZero() ? NaN() : Infinity(negative));
    } else if (a.IsZero()) {
        result = divide && b.IsZero() ? NaN() : Zero(negative);
    } else if (b.IsZero()) {
        result = divide ? Infinity(negative) : Zero(negative);
    } else {
        return false;
    }
    return true;
}

// (high * 2^64 + low) / divisor for high < divisor and a divisor with its leading bit set: the
// schoolbook division in 32-bit digits, each estimated from the divisor's first digit and
// corrected at most twice. The remainder is left in remainder.
std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                         std::uint64_t &remainder) {
    constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & (kDigit - 1);
    const auto nextDigit = [&](std::uint64_t partial, std::uint64_t next) {
        std::uint64_t digit = partial / divisorHigh;
        std::uint64_t estimate = partial - digit * divisorHigh;
        while (digit >= kDigit || digit * divisorLow > estimate * kDigit + next) {
            --digit;
            estimate += divisorHigh;
            if (estimate >= kDigit) break;
        }
        return digit;
    };
    const std::uint64_t first = nextDigit(high, low >> 32);
    const std::uint64_t partial = high * kDigit + (low >> 32) - first * divisor;
    const std::uint64_t second = nextDigit(partial, low & (kDigit - 1));
    remainder = partial * kDigit + (low & (kDigit - 1)) - second * divisor;
    return first * kDigit + second;
}

// The rest of a quotient for rounding: above, at or below one half, or exactly nothing.
std::uint64_t RestOf(std::uint64_t remainder, std::uint64_t divisor) {
    if (remainder == 0) return 0;
    if ((remainder & kLeadingBit) != 0) return kLeadingBit | 1U;
    const std::uint64_t twice = remainder << 1;
    if (twice == divisor) return kLeadingBit;
    return twice > divisor ? (kLeadingBit | 1U) : 1U;
}

}  // namespace

Extended::Extended(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value,
                sizeof bits);  // not std::bit_cast: emscripten 3.1.6's libc++ lacks it
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<unsigned>((bits >> 52) & 0x7FFU);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        *this = fraction != 0 ? NaN() : Infinity(negative);
    } else if (field == 0 && fraction == 0) {
        *this = Zero(negative);
    } else if (field == 0) {  // a denormal double: fraction * 2^-1074
        const int shift = std::countl_zero(fraction);
        *this = Round({negative, -1011 - shift, fraction << shift, 0});
    } else {
        *this = Round({negative, static_cast<std::int64_t>(field) - 1023,
                       ((std::uint64_t{1} << 52) | fraction) << 11, 0});
    }
}

Extended::Extended(long double value) {
    if (std::isnan(value)) {
        *this = NaN();
    } else if (std::isinf(value)) {
        *this = Infinity(std::signbit(value));
    } else if (value == 0) {
        *this = Zero(std::signbit(value));
    } else {
        // |value| = fraction * 2^power with fraction in [1/2, 1): its first 128 bits, each step
        // exact in any long double format, and a sticky bit for the rest.
        int power = 0;
        const long double fraction = std::frexp(std::fabs(value), &power);
        const long double high = std::ldexp(fraction, 64);
        const auto significand = static_cast<std::uint64_t>(high);
        const long double low = std::ldexp(high - static_cast<long double>(significand), 64);
        auto rest = static_cast<std::uint64_t>(low);
        if (low != static_cast<long double>(rest)) rest |= 1U;
        *this = Round({std::signbit(value), power - 1, significand, rest});
    }
}

Extended::operator double() const {
    if (IsNaN()) return std::numeric_limits<double>::quiet_NaN();
    const double sign = IsNegative() ? -1.0 : 1.0;
    if (!IsFinite()) return sign * std::numeric_limits<double>::infinity();
    if (IsZero()) return sign * 0.0;
    Unrounded value = Unpack(*this);
    if (value.exponent > 1023) return sign * std::numeric_limits<double>::infinity();
    // 53 bits for a normal double; fewer below 2^-1022, down to the unit 2^-1074.
    const std::int64_t dropped = 11 + (value.exponent < -1022 ? -1022 - value.exponent : 0);
    std::uint64_t mantissa = value.significand;
    std::uint64_t rest = 0;
    ShiftRightSticky(mantissa, rest, dropped);
    if (rest > kLeadingBit || (rest == kLeadingBit && (mantissa & 1U) != 0)) ++mantissa;
    // The exponent field is added to the mantissa, whose leading bit (or carry) then raises it by
    // one: a denormal rounded up becomes the smallest normal, a 2^53 the next binade.
    const std::int64_t field = value.exponent < -1022 ? 0 : value.exponent + 1022;
    const std::uint64_t bits = (static_cast<std::uint64_t>(field) << 52) + mantissa;
    if ((bits >> 52) >= 0x7FF) return sign * std::numeric_limits<double>::infinity();
    double stored = 0;
    std::memcpy(&stored, &bits, sizeof stored);
    return sign * stored;
}

Extended::operator long double() const {
    if (IsNaN()) return std::numeric_limits<long double>::quiet_NaN();
    const long double sign = IsNegative() ? -1.0L : 1.0L;
    if (!IsFinite()) return sign * std::numeric_limits<long double>::infinity();
    if (IsZero()) return sign * 0.0L;
    const Unrounded value = Unpack(*this);
    return sign * std::ldexp(static_cast<long double>(value.significand),
                             static_cast<int>(value.exponent - 63));
}

Extended operator+(Extended a, Extended b) {
    Extended special;
    if (AddSpecial(a, b, special)) return special;
    const Unrounded ua = Unpack(a);
    const Unrounded ub = Unpack(b);
    return MagnitudeBelow(ua, ub) ? AddMagnitudes(ub, ua) : AddMagnitudes(ua, ub);
}

Extended operator*(Extended a, Extended b) {
    Extended special;
    if (MulDivSpecial(a, b, false, special)) return special;
    const Unrounded ua = Unpack(a);
    const Unrounded ub = Unpack(b);
    Unrounded product{ua.negative != ub.negative, ua.exponent + ub.exponent + 1, 0, 0};
    detail::MultiplyWide(ua.significand, ub.significand, product.significand, product.rest);
    if ((product.significand & kLeadingBit) == 0) {  // the product of two in [1, 2) is below 2
        product.significand = (product.significand << 1) | (product.rest >> 63);
        product.rest <<= 1;
        --product.exponent;
    }
    return Round(product);
}

Extended operator/(Extended dividend, Extended divisor) {
    Extended special;
    if (MulDivSpecial(dividend, divisor, true, special)) return special;
    const Unrounded a = Unpack(dividend);
    const Unrounded b = Unpack(divisor);
    Unrounded quotient{a.negative != b.negative, a.exponent - b.exponent, 0, 0};
    std::uint64_t remainder = 0;
    if (a.significand >= b.significand) {  // a quotient in [1, 2): its leading bit is known
        const std::uint64_t excess = a.significand - b.significand;
        quotient.significand =
            kLeadingBit | DivideWide(excess >> 1, excess << 63, b.significand, remainder);
    } else {
        quotient.significand = DivideWide(a.significand, 0, b.significand, remainder);
        --quotient.exponent;
    }
    quotient.rest = RestOf(remainder, b.significand);
    return Round(quotient);
}

Extended Ldexp(Extended value, std::int64_t power) {
    if (!value.IsFinite() || value.IsZero()) return value;
    // Beyond these, every finite value is out of range or below half a denormal anyway.
    constexpr std::int64_t kCap = 1 << 20;
    Unrounded scaled = Unpack(value);
    scaled.exponent += power < -kCap ? -kCap : (power > kCap ? kCap : power);
    return Round(scaled);
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.IsNegative() != b.IsNegative()) {
        return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Within one sign the fields order the magnitudes: denormals (exponent 0) below normals.
    const unsigned aExponent = a.SignExponent() & Extended::kMaxBiased;
    const unsigned bExponent = b.SignExponent() & Extended::kMaxBiased;
    const auto order =
        aExponent != bExponent ? aExponent <=> bExponent : a.Significand() <=> b.Significand();
    return a.IsNegative() ? 0 <=> order : order <=> 0;
}

}  // namespace brusvol
