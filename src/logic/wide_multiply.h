// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace brusvol::detail {

// 64 x 64 bits to 128, in 32-bit halves, so that no processor needs a wider integer type.
constexpr void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t &high,
                            std::uint64_t &low) {
    const std::uint64_t aLow = a & 0xFFFFFFFFU;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFU;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFU) + (highLow & 0xFFFFFFFFU);
    low = (middle << 32) | (lowLow & 0xFFFFFFFFU);
    high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

}  // namespace brusvol::detail
