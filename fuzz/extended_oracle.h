// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// brusvol::Extended held against the x87's own long double, bit for bit: the operands that the
// comparison program and the fuzzer feed it, and the check. Only where long double is the x87's
// format (kHaveX87); elsewhere there is no hardware to compare with.

#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "logic/extended.h"

namespace brusvol::oracle {

inline constexpr bool kHaveX87 = std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384;

enum class Operation : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    ToDouble,    // the one rounding when a result is stored
    FromDouble,  // a kept volume taken back to extended
    FromInteger,
    Scale,  // by a power of two
    Compare,
};
inline constexpr std::array<const char *, 9> kOperationNames{
    "add",         "subtract",     "multiply", "divide", "to double",
    "from double", "from integer", "scale",    "compare"};
inline constexpr int kOperations = static_cast<int>(kOperationNames.size());

// The fields of an x87 long double, as Extended keeps them.
inline long double ToHardware(Extended value) {
    std::array<unsigned char, sizeof(long double)> bytes{};
    const std::uint64_t significand = value.Significand();
    const std::uint16_t signExponent = value.SignExponent();
    std::memcpy(bytes.data(), &significand, 8);
    std::memcpy(bytes.data() + 8, &signExponent, 2);
    long double hardware = 0;
    std::memcpy(&hardware, bytes.data(), sizeof hardware);
    return hardware;
}

inline Extended FromHardware(long double hardware) {
    std::array<unsigned char, sizeof(long double)> bytes{};
    std::memcpy(bytes.data(), &hardware, sizeof hardware);
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, bytes.data(), 8);
    std::memcpy(&signExponent, bytes.data() + 8, 2);
    return Extended::FromBits(signExponent, significand);
}

// Alike bit for bit; every NaN is alike (the logic never makes one: its checks stop at the
// infinity before).
inline bool SameBits(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

inline bool SameBits(double a, double b) {
    if (a != a || b != b) return a != a && b != b;  // NaN
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return x == y;
}

inline std::string Shown(Extended value) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04x:%016llx", value.SignExponent(),
                  static_cast<unsigned long long>(value.Significand()));
    return text.data();
}

// Makes operands from raw bits that reach every kind of case often: zeros, denormals, both ends
// of the range, infinities, significands of ones and zeros that make ties and carries, and a
// second operand whose exponent lies near the first's.
class OperandMaker {
  public:
    explicit OperandMaker(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ULL) {}

    std::uint64_t Next() {
        // splitmix64: fast, and the same sequence on every machine.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    Extended Any() { return Make(Exponent(Next()), Next()); }

    // An operand whose exponent lies within a few places of the other's, often enough to cancel.
    Extended Near(Extended other) {
        const std::uint64_t r = Next();
        const int otherExponent = other.SignExponent() & 0x7FFF;
        const int spread = (r & 3U) == 0 ? 140 : 3;
        const int exponent = otherExponent + static_cast<int>((r >> 2) % (2 * spread + 1)) - spread;
        return Make(exponent < 0 ? 0 : (exponent > 0x7FFE ? 0x7FFE : exponent), Next());
    }

    // A double of any kind, with the same attention to its edges.
    double AnyDouble() {
        const std::uint64_t r = Next();
        std::uint64_t field = 0;
        switch (r & 7U) {
            case 0:
                field = 0;
                break;  // zero and denormals
            case 1:
                field = 0x7FE + ((r >> 3) & 1U);
                break;  // the largest, infinity
            case 2:
                field = 1 + ((r >> 3) & 7U);
                break;  // the smallest normals
            default:
                field = 1023 + ((r >> 3) % 61) - 30;
                break;
        }
        const std::uint64_t bits = ((r >> 63) << 63) | (field << 52) | (Pattern(Next()) >> 12);
        double value = 0;
        std::memcpy(&value, &bits, 8);
        return value;
    }

  private:
    static int Exponent(std::uint64_t r) {
        switch (r & 7U) {
            case 0:
                return static_cast<int>((r >> 3) % 80);  // denormal end
            case 1:
                return 0x7FFE - static_cast<int>((r >> 3) % 80);  // top end
            case 2:
                return 0x3FFF - 1023 - 64 + static_cast<int>((r >> 3) % 140);  // double's floor
            case 3:
                return 0x3FFF + 1023 - 70 + static_cast<int>((r >> 3) % 140);  // double's roof
            case 4:
                return static_cast<int>((r >> 3) % 0x7FFF);  // anywhere
            default:
                return 0x3FFF + static_cast<int>((r >> 3) % 129) - 64;  // near one
        }
    }

    // Significands that round at a tie, or carry, as often as ones that do not.
    static std::uint64_t Pattern(std::uint64_t r) {
        const auto lowBits = static_cast<unsigned>((r >> 8) % 64);
        switch (r & 7U) {
            case 0:
                return ~std::uint64_t{0};
            case 1:
                return std::uint64_t{1} << 63;
            case 2:
                return r | 1U;
            case 3:
                return (r >> lowBits) << lowBits;  // trailing zeros
            case 4:
                return r | ((std::uint64_t{1} << lowBits) - 1);  // trailing ones
            default:
                return r;
        }
    }

    Extended Make(int biased, std::uint64_t r) {
        const std::uint64_t pick = Next();
        if ((pick & 63U) == 0) return Extended::FromBits((r & 1U) != 0 ? 0x8000 : 0, 0);
        if ((pick & 63U) == 1)
            return Extended::FromBits((r & 1U) != 0 ? 0xFFFF : 0x7FFF, 1ULL << 63);
        std::uint64_t significand = Pattern(r);
        // A denormal has no leading bit; a normal has it.
        significand = biased == 0 ? significand >> ((pick >> 6) % 63 + 1)
                                  : significand | (std::uint64_t{1} << 63);
        const auto sign = static_cast<unsigned>((pick >> 20) & 1U) << 15;
        return Extended::FromBits(static_cast<std::uint16_t>(sign | static_cast<unsigned>(biased)),
                                  significand);
    }

    std::uint64_t state_;
};

// One operation on the software type and on the hardware; false, with what differed, when their
// results differ. The texts are made only then, which keeps the comparison fast.
inline bool Agree(Operation operation, Extended a, Extended b, double d, std::uint64_t integer,
                  int power, std::string &what) {
    const long double x = ToHardware(a);
    const long double y = ToHardware(b);
    Extended software;
    long double hardware = 0;
    switch (operation) {
        case Operation::Add:
            software = a + b, hardware = x + y;
            break;
        case Operation::Subtract:
            software = a - b, hardware = x - y;
            break;
        case Operation::Multiply:
            software = a * b, hardware = x * y;
            break;
        case Operation::Divide:
            software = a / b, hardware = x / y;
            break;
        case Operation::FromDouble:
            software = Extended(d), hardware = d;
            break;
        case Operation::FromInteger:
            software = Extended(integer), hardware = static_cast<long double>(integer);
            break;
        case Operation::Scale:
            software = Ldexp(a, power), hardware = std::ldexp(x, power);
            break;
        case Operation::ToDouble: {
            // Compared as doubles taken back exactly.
            const auto stored = static_cast<double>(a);
            if (SameBits(stored, static_cast<double>(x))) return true;
            software = Extended(stored), hardware = static_cast<double>(x);
            break;
        }
        case Operation::Compare: {
            const auto order = [](std::partial_ordering o) {
                return o < 0 ? -1 : o > 0 ? 1 : o == 0 ? 0 : 2;
            };
            const int softwareOrder = order(a <=> b);
            const int hardwareOrder = order(x <=> y);
            if (softwareOrder == hardwareOrder) return true;
            software = Extended(softwareOrder), hardware = hardwareOrder;
            break;
        }
    }
    if (SameBits(software, FromHardware(hardware))) return true;
    what = std::string(kOperationNames[static_cast<std::size_t>(operation)]) + " of " + Shown(a) +
           " and " + Shown(b) + " (double " + std::to_string(d) + ", integer " +
           std::to_string(integer) + ", power " + std::to_string(power) + "): " + Shown(software) +
           ", the x87 gives " + Shown(FromHardware(hardware));
    return false;
}

}  // namespace brusvol::oracle
