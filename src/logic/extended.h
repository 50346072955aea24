// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace brusvol {

// A number of the x87's extended format: sign, 15-bit exponent and a 64-bit significand with its
// leading bit explicit. Every operation rounds to nearest, a tie to even, at 64 bits, with
// gradual underflow and infinities beyond the range, bit for bit as the x87 computes it; being
// done in integers, it gives the same figures on every processor.
class Extended {
  public:
    constexpr Extended() = default;

    // Exact for every integer of up to 64 bits.
    template <std::integral Integer>
    constexpr Extended(Integer value)  // NOLINT(google-explicit-constructor): a number like 10
    {
        const bool negative = value < 0;
        // The magnitude as unsigned, without overflowing on the most negative value.
        const auto magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
        if (magnitude == 0) return;
        const int shift = std::countl_zero(magnitude);
        significand_ = magnitude << shift;
        signExponent_ = static_cast<std::uint16_t>((negative ? kSignBit : 0U) +
                                                   static_cast<unsigned>(kBias + 63 - shift));
    }

    // Exact.
    Extended(double value);  // NOLINT(google-explicit-constructor)
    // Exact where the value has at most 64 significant bits within the range, else rounded once.
    Extended(long double value);  // NOLINT(google-explicit-constructor)

    // Rounded once, to nearest-even, with the double's gradual underflow; beyond its range an
    // infinity.
    explicit operator double() const;
    // Exact where long double has 64 bits or more and the extended range (x87, IEEE quad).
    explicit operator long double() const;

    // The format's own fields: the sign bit and the biased exponent, then the significand.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        Extended value;
        value.signExponent_ = signExponent;
        value.significand_ = significand;
        return value;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool IsNegative() const { return (signExponent_ & kSignBit) != 0; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiased; }
    constexpr bool IsNaN() const {
        return BiasedExponent() == kMaxBiased && (significand_ << 1) != 0;
    }

    constexpr Extended operator-() const {
        return FromBits(static_cast<std::uint16_t>(signExponent_ ^ kSignBit), significand_);
    }
    friend constexpr Extended Abs(Extended value) {
        return FromBits(static_cast<std::uint16_t>(value.signExponent_ & ~kSignBit),
                        value.significand_);
    }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b) { return a + -b; }
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended dividend, Extended divisor);
    Extended &operator+=(Extended other) { return *this = *this + other; }
    Extended &operator-=(Extended other) { return *this = *this - other; }
    Extended &operator*=(Extended other) { return *this = *this * other; }
    Extended &operator/=(Extended other) { return *this = *this / other; }

    // value * 2^power, rounded as any result is.
    friend Extended Ldexp(Extended value, std::int64_t power);

    // Zeros of either sign are equal; a NaN is unordered, even with itself.
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    static constexpr int kBias = 16383;
    static constexpr unsigned kMaxBiased = 0x7FFF;
    static constexpr unsigned kSignBit = 0x8000;

  private:
    constexpr unsigned BiasedExponent() const { return signExponent_ & kMaxBiased; }

    std::uint16_t signExponent_ = 0;
    std::uint64_t significand_ = 0;
};

}  // namespace brusvol

// The extended format's limits, as std::numeric_limits<long double> gives them on the x87.
// NOLINTBEGIN(readability-identifier-naming): the standard's names
namespace std {
template <>
struct numeric_limits<brusvol::Extended> {
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool is_iec559 = false;
    static constexpr bool is_bounded = true;
    static constexpr float_round_style round_style = round_to_nearest;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;

    static constexpr brusvol::Extended min() {
        return brusvol::Extended::FromBits(1, uint64_t{1} << 63);
    }
    static constexpr brusvol::Extended max() {
        return brusvol::Extended::FromBits(0x7FFE, ~uint64_t{0});
    }
    static constexpr brusvol::Extended lowest() { return -max(); }
    static constexpr brusvol::Extended epsilon() {
        return brusvol::Extended::FromBits(0x3FFF - 63, uint64_t{1} << 63);
    }
    static constexpr brusvol::Extended denorm_min() { return brusvol::Extended::FromBits(0, 1); }
    static constexpr brusvol::Extended infinity() {
        return brusvol::Extended::FromBits(0x7FFF, uint64_t{1} << 63);
    }
    static constexpr brusvol::Extended quiet_NaN() {
        return brusvol::Extended::FromBits(0x7FFF, uint64_t{3} << 62);
    }
};
}  // namespace std
// NOLINTEND(readability-identifier-naming)
