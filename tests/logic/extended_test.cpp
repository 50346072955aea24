// SPDX-License-Identifier: GPL-3.0-or-later
// The edges of the extended arithmetic, stated as the x87 computes them (sign and exponent, then
// the significand): the same results on every processor, and the x87 itself agrees where the
// machine has one.
#include "logic/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "extended_oracle.h"
#include "logic/numeric_text.h"

namespace brusvol {
namespace {

constexpr std::uint64_t kLead = std::uint64_t{1} << 63;
constexpr std::uint64_t kAll = ~std::uint64_t{0};

constexpr Extended kPlusZero = Extended::FromBits(0x0000, 0);
constexpr Extended kMinusZero = Extended::FromBits(0x8000, 0);
constexpr Extended kDenormMin = Extended::FromBits(0x0000, 1);
constexpr Extended kDenormMax = Extended::FromBits(0x0000, kAll >> 1);
constexpr Extended kNormalMin = Extended::FromBits(0x0001, kLead);
constexpr Extended kNormalMax = Extended::FromBits(0x7FFE, kAll);
constexpr Extended kInfinity = Extended::FromBits(0x7FFF, kLead);
constexpr Extended kOne = Extended::FromBits(0x3FFF, kLead);
constexpr Extended kOneAndUlp = Extended::FromBits(0x3FFF, kLead | 1U);     // 1 + 2^-63
constexpr Extended kHalfUlpOfOne = Extended::FromBits(0x3FFF - 64, kLead);  // 2^-64
constexpr Extended kBelowTwo = Extended::FromBits(0x3FFF, kAll);            // 2 - 2^-63
constexpr Extended kHalf = Extended::FromBits(0x3FFE, kLead);
constexpr Extended kThree = Extended::FromBits(0x4000, kLead | (kLead >> 1));
constexpr Extended kHalfUlpOfMax = Extended::FromBits(0x7FFE - 64, kLead);
constexpr Extended kBelowHalfUlpOfMax = Extended::FromBits(0x7FFE - 65, kAll);

struct OperationCase {
    const char *what;
    std::function<Extended(Extended, Extended)> operation;
    std::function<long double(long double, long double)> onHardware;
    Extended a, b, expected;
};

const auto kAdd = std::plus<Extended>();
const auto kSub = std::minus<Extended>();
const auto kMul = std::multiplies<Extended>();
const auto kDiv = std::divides<Extended>();

TEST(Extended, EdgesRoundAsTheX87Does) {
    const OperationCase cases[] = {
        {"+0 + -0 is +0", kAdd, std::plus<long double>(), kPlusZero, kMinusZero, kPlusZero},
        {"-0 + -0 is -0", kAdd, std::plus<long double>(), kMinusZero, kMinusZero, kMinusZero},
        {"1 - 1 is +0", kSub, std::minus<long double>(), kOne, kOne, kPlusZero},
        {"-0 * 1", kMul, std::multiplies<long double>(), kMinusZero, kOne, kMinusZero},
        {"-0 / 3", kDiv, std::divides<long double>(), kMinusZero, kThree, kMinusZero},
        {"denormals add exactly", kAdd, std::plus<long double>(), kDenormMin, kDenormMin,
         Extended::FromBits(0, 2)},
        {"the largest denormal carries into the smallest normal", kAdd, std::plus<long double>(),
         kDenormMax, kDenormMin, kNormalMin},
        {"the smallest normal falls to the largest denormal", kSub, std::minus<long double>(),
         kNormalMin, kDenormMin, kDenormMax},
        {"a tie at 64 bits to the even 1", kAdd, std::plus<long double>(), kOne, kHalfUlpOfOne,
         kOne},
        {"a tie at 64 bits up to the even neighbour", kAdd, std::plus<long double>(), kOneAndUlp,
         kHalfUlpOfOne, Extended::FromBits(0x3FFF, kLead | 2U)},
        {"a tie whose carry moves the exponent", kAdd, std::plus<long double>(), kBelowTwo,
         kHalfUlpOfOne, Extended::FromBits(0x4000, kLead)},
        {"half a unit above the largest overflows", kAdd, std::plus<long double>(), kNormalMax,
         kHalfUlpOfMax, kInfinity},
        {"less than half a unit above the largest does not", kAdd, std::plus<long double>(),
         kNormalMax, kBelowHalfUlpOfMax, kNormalMax},
        {"half the smallest normal is a denormal", kMul, std::multiplies<long double>(), kNormalMin,
         kHalf, Extended::FromBits(0, kLead >> 1)},
        {"half the smallest denormal ties to zero", kMul, std::multiplies<long double>(),
         kDenormMin, kHalf, kPlusZero},
        {"one and a half denormal units tie to two", kMul, std::multiplies<long double>(),
         Extended::FromBits(0, 3), kHalf, Extended::FromBits(0, 2)},
        {"twice the largest overflows", kMul, std::multiplies<long double>(), kNormalMax,
         Extended(2), kInfinity},
        {"a square just below four", kMul, std::multiplies<long double>(), kBelowTwo, kBelowTwo,
         Extended::FromBits(0x4000, kAll - 1)},
        {"one third", kDiv, std::divides<long double>(), kOne, kThree,
         Extended::FromBits(0x3FFD, 0xAAAAAAAAAAAAAAABULL)},
        {"one over the largest is a denormal", kDiv, std::divides<long double>(), kOne, kNormalMax,
         Extended::FromBits(0, kLead >> 2)},
        {"one over the smallest denormal overflows", kDiv, std::divides<long double>(), kOne,
         kDenormMin, kInfinity},
        {"half the smallest denormal, by division", kDiv, std::divides<long double>(), kDenormMin,
         Extended(2), kPlusZero},
    };
    for (const auto &c : cases) {
        const Extended result = c.operation(c.a, c.b);
        EXPECT_TRUE(oracle::SameBits(result, c.expected))
            << c.what << ": " << oracle::Shown(result) << ", expected "
            << oracle::Shown(c.expected);
        if constexpr (oracle::kHaveX87) {
            const Extended hardware = oracle::FromHardware(
                c.onHardware(oracle::ToHardware(c.a), oracle::ToHardware(c.b)));
            EXPECT_TRUE(oracle::SameBits(hardware, c.expected)) << c.what << " on the x87";
        }
    }
}

TEST(Extended, StoringRoundsOnceToADouble) {
    struct Case {
        const char *what;
        Extended value;
        double expected;
    };
    const Case cases[] = {
        {"a tie at 53 bits to the even 1", Extended::FromBits(0x3FFF, kLead | 0x400U), 0x1p+0},
        {"a tie at 53 bits up", Extended::FromBits(0x3FFF, kLead | 0xC00U), 0x1.0000000000002p+0},
        {"just above a tie", Extended::FromBits(0x3FFF, kLead | 0x401U), 0x1.0000000000001p+0},
        {"half the smallest denormal double ties to zero", Extended::FromBits(0x3BCC, kLead), 0.0},
        {"one and a half denormal units tie to two", Extended::FromBits(0x3BCD, kLead | kLead >> 1),
         0x0.0000000000002p-1022},
        {"half a unit above the largest double overflows",
         Extended::FromBits(0x43FE, 0xFFFFFFFFFFFFFC00ULL),
         std::numeric_limits<double>::infinity()},
        {"less than that does not", Extended::FromBits(0x43FE, 0xFFFFFFFFFFFFFA00ULL),
         0x1.fffffffffffffp+1023},
        {"a denormal rounded up to the smallest normal",
         Extended::FromBits(0x3C00, 0xFFFFFFFFFFFFFFF0ULL), 0x1p-1022},
        {"the smallest extended denormal", kDenormMin, 0.0},
        {"minus zero", kMinusZero, -0.0},
    };
    for (const auto &c : cases) {
        const auto stored = static_cast<double>(c.value);
        EXPECT_TRUE(oracle::SameBits(stored, c.expected)) << c.what << ": " << stored;
        if constexpr (oracle::kHaveX87) {
            EXPECT_TRUE(
                oracle::SameBits(static_cast<double>(oracle::ToHardware(c.value)), c.expected))
                << c.what << " on the x87";
        }
        // Back to extended, every double is exact.
        EXPECT_TRUE(oracle::SameBits(static_cast<double>(Extended(stored)), stored)) << c.what;
    }
}

// A count of 400 digits converts (the extended range), and a volume it makes too large for a
// double fails when it is stored.
TEST(Extended, AFourHundredDigitCount) {
    SetDecimalSeparator(',');
    const Extended count = ParseDecimal(std::string(400, '9'));
    EXPECT_TRUE(oracle::SameBits(count, Extended::FromBits(0x452F, 0xDA763FC8CB9FF9E6ULL)))
        << oracle::Shown(count);
    const Extended volume = count * Extended(0.13);
    EXPECT_TRUE(oracle::SameBits(volume, Extended::FromBits(0x452C, 0xE3334C9363214385ULL)))
        << oracle::Shown(volume);
    EXPECT_THROW(StoreVolume(volume), OverflowError);
}

// Every value goes to long double and back unchanged where long double holds it (the x87's, and
// the 128-bit one of other processors).
TEST(Extended, ConvertsExactlyToAndFromLongDouble) {
    if (std::numeric_limits<long double>::digits < 64 ||
        std::numeric_limits<long double>::max_exponent < 16384) {
        GTEST_SKIP() << "long double here cannot hold every extended value";
    }
    const Extended values[] = {kPlusZero,  kMinusZero, kDenormMin, kDenormMax, kNormalMin,
                               kNormalMax, kInfinity,  kOneAndUlp, -kThree,    kHalfUlpOfMax};
    for (const Extended value : values) {
        const auto wide = static_cast<long double>(value);
        EXPECT_TRUE(oracle::SameBits(Extended(wide), value)) << oracle::Shown(value);
        EXPECT_EQ(std::signbit(wide), value.IsNegative()) << oracle::Shown(value);
    }
    EXPECT_EQ(static_cast<long double>(kOneAndUlp), 1.0L + std::ldexp(1.0L, -63));
    EXPECT_EQ(static_cast<long double>(kDenormMin), std::ldexp(1.0L, -16445));
}

TEST(Extended, OrdersAsNumbers) {
    const Extended ascending[] = {-kInfinity, -kNormalMax, -kOne,      -kDenormMin,
                                  kMinusZero, kDenormMin,  kDenormMax, kNormalMin,
                                  kOne,       kOneAndUlp,  kNormalMax, kInfinity};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const bool zeros = ascending[i].IsZero() && ascending[i + 1].IsZero();
        EXPECT_TRUE(zeros || ascending[i] < ascending[i + 1]) << i;
    }
    EXPECT_TRUE(kPlusZero == kMinusZero);
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE((nan <=> kOne) == std::partial_ordering::unordered);
}

}  // namespace
}  // namespace brusvol
