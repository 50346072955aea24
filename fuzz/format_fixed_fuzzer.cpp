// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFixed over finite long double values and the four patterns, held against the reference
// rounding, its grammar, and ParseDecimal reading the text back.
//
// Input: one control byte (bits 0-1 the pattern, bit 2 the separator, bits 3-4 how the rest
// becomes a value), then the value's bytes.

#include <locale.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "logic/numeric_text.h"
#include "oracle.h"

namespace {

using namespace brusvol;
using namespace brusvol::fuzz;

constexpr std::array<std::string_view, 4> kPatterns{"0.00", "0.000", "0.0000", "0.00000"};

template <typename T>
T Take(const std::uint8_t *data, std::size_t size) {
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

// The value an input stands for, or false for a NaN or an infinity.
bool ValueOf(int mode, const std::uint8_t *data, std::size_t size, long double &value) {
    switch (mode) {
        case 0: {
            // Any x87 extended bit pattern with a canonical integer bit (the CPU rejects others).
            const auto significand = Take<std::uint64_t>(data, size);
            const auto signExponent =
                size > 8 ? Take<std::uint16_t>(data + 8, size - 8) : std::uint16_t{0x3fff};
            if ((signExponent & 0x7fff) == 0x7fff) return false;
            const std::uint64_t integerBit = (signExponent & 0x7fff) != 0 ? 1ull << 63 : 0;
            std::array<std::uint8_t, sizeof(long double)> bytes{};
            const std::uint64_t canonical = (significand & ~(1ull << 63)) | integerBit;
            std::memcpy(bytes.data(), &canonical, 8);
            std::memcpy(bytes.data() + 8, &signExponent, 2);
            std::memcpy(&value, bytes.data(), 10);
            break;
        }
        case 1:
            // A double, as every kept volume and total is.
            value = Take<double>(data, size);
            break;
        case 2: {
            // A decimal text: the documented examples and values next to ties.
            static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
            const std::string text(reinterpret_cast<const char *>(data),
                                   std::min(size, std::size_t{64}));
            value = strtold_l(text.c_str(), nullptr, c);
            break;
        }
        default: {
            // n / 10^j, a few units in the last place either side: the ties of step 2.
            const auto n = Take<std::int64_t>(data, size);
            const int j = size > 8 ? data[8] % 24 : 0;
            const int steps = size > 9 ? static_cast<std::int8_t>(data[9]) % 4 : 0;
            value = static_cast<long double>(n) / std::pow(10.0L, j);
            for (int i = 0; i < std::abs(steps); ++i) {
                value = std::nextafter(value, steps > 0 ? HUGE_VALL : -HUGE_VALL);
            }
        }
    }
    return std::isfinite(value);
}

// sign? digits separator k-digits, with no superfluous leading zero and no "-0,00".
bool IsFixedForm(const std::string &text, int decimals, char separator) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find(separator, start);
    if (point == std::string::npos || point == start) return false;
    if (text.size() - point - 1 != static_cast<std::size_t>(decimals)) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) return false;
    }
    if (text[start] == '0' && point > start + 1) return false;
    const bool zero =
        text.find_first_not_of(std::string("0") + separator, start) == std::string::npos;
    return !(start == 1 && zero);
}

// sign? d (separator digits ending in a non-zero)? E exponent, at most 15 digits, from 1e18 up.
bool IsScientificForm(const std::string &text, char separator) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t e = text.find('E');
    if (e == std::string::npos || e == start || text[start] < '1' || text[start] > '9')
        return false;
    const std::string mantissa = text.substr(start, e - start);
    if (mantissa.size() > 1) {
        if (mantissa[1] != separator || mantissa.size() < 3 || mantissa.size() > 16) return false;
        if (mantissa.back() == '0') return false;
        for (std::size_t i = 2; i < mantissa.size(); ++i) {
            if (mantissa[i] < '0' || mantissa[i] > '9') return false;
        }
    }
    const std::string exponent = text.substr(e + 1);
    if (exponent.empty() || exponent[0] == '0') return false;
    for (const char c : exponent) {
        if (c < '0' || c > '9') return false;
    }
    return exponent.size() > 5 || std::stoi(exponent) >= 18;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const int decimals = 2 + (data[0] & 3);
    const char separator = (data[0] & 4) != 0 ? '.' : ',';
    long double value = 0;
    if (!ValueOf((data[0] >> 3) & 3, data + 1, size - 1, value)) return 0;

    SetDecimalSeparator(separator);
    const std::string_view pattern = kPatterns[static_cast<std::size_t>(decimals - 2)];
    const std::string text = FormatFixed(value, pattern);
    const std::string expected = ReferenceFormat(value, decimals, separator);
    FUZZ_CHECK(text == expected, "FormatFixed(" + Shown(value) + ", " + std::string(pattern) +
                                     ") gave " + text + ", the reference " + expected);

    // The scientific form exactly when the 18 digits reach 1e18.
    constexpr long double kScientificFrom = 999999999999999999.5L;
    if (std::fabs(value) >= kScientificFrom) {
        FUZZ_CHECK(IsScientificForm(text, separator), "not scientific: " + text);
        return 0;
    }
    FUZZ_CHECK(IsFixedForm(text, decimals, separator),
               "not " + std::to_string(decimals) + " decimals: " + text);

    // Read back, the text lies within half a unit of its last decimal from the value, plus half a
    // unit of the 18th significant digit, which step 1 may have rounded.
    const auto readBack = static_cast<long double>(ParseDecimal(text));
    const long double lastDecimal = std::pow(10.0L, -decimals);
    const int leading = value == 0 ? 0 : ExactDecimalOf(value).exponent;
    const long double bound = lastDecimal / 2 + std::pow(10.0L, leading - 17) / 2;
    const long double slack = 1e-15L * (bound + std::fabs(value));
    FUZZ_CHECK(std::fabs(readBack - value) <= bound + slack,
               "read back " + Shown(readBack) + " from " + text + " for " + Shown(value));
    return 0;
}
