// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brusvol::detail {

// Unsigned integer of any size, just enough arithmetic for an exact decimal-to-binary conversion.
class BigUint {
  public:
    explicit BigUint(std::uint32_t value = 0) {
        if (value != 0) limbs_.push_back(value);
    }

    void MulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (auto &limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void MulPow10(std::int64_t exponent) {
        for (; exponent >= 9; exponent -= 9) MulAdd(1'000'000'000U, 0);
        static constexpr std::array<std::uint32_t, 9> kSmall{
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (exponent > 0) MulAdd(kSmall[static_cast<std::size_t>(exponent)], 0);
    }

    void ShiftLeft(std::int64_t bits) {
        if (limbs_.empty() || bits <= 0) return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const auto part = static_cast<unsigned>(bits % 32);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (auto &limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0U);
    }

    void ShiftRightOne() {
        std::uint32_t carry = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint32_t next = *it & 1U;
            *it = (*it >> 1) | (carry << 31);
            carry = next;
        }
        Trim();
    }

    // Requires *this >= other.
    void Subtract(const BigUint &other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::int64_t diff = std::int64_t{limbs_[i]} - borrow -
                                      (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = diff < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(diff + (borrow << 32));
        }
        Trim();
    }

    std::int64_t BitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<std::int64_t>(32 * (limbs_.size() - 1)) +
               (32 - std::countl_zero(limbs_.back()));
    }

    bool IsZero() const { return limbs_.empty(); }

    friend std::strong_ordering operator<=>(const BigUint &a, const BigUint &b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
        // A plain loop: the libc++ of some toolchains (emscripten 3.1.6) lacks
        // std::lexicographical_compare_three_way.
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        }
        return std::strong_ordering::equal;
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// Long division, one quotient bit at a time, for a quotient below 2^64; the remainder stays in
// numerator.
inline std::uint64_t DivideToUint64(BigUint &numerator, const BigUint &denominator) {
    BigUint shifted = denominator;
    shifted.ShiftLeft(63);
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (numerator >= shifted) {
            numerator.Subtract(shifted);
            quotient |= std::uint64_t{1} << bit;
        }
        shifted.ShiftRightOne();
    }
    return quotient;
}

}  // namespace brusvol::detail
