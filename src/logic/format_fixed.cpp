// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "logic/digit_text.h"
#include "logic/numeric_text.h"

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

// Rounded to nearest-even from the exact binary value of a finite magnitude.
LeadingDigits LeadingDigitsOf(Extended magnitude) {
    LeadingDigits leading;
    if (magnitude == 0) return leading;
    std::array<char, 64> buffer{};
    // Kept volumes are doubles: the same exact digits come much faster through double.
    const auto asDouble = static_cast<double>(magnitude);
    const auto written = static_cast<Extended>(asDouble) == magnitude
                             ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), asDouble,
                                             std::chars_format::scientific, kDigits - 1)
                             : std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                             magnitude, std::chars_format::scientific, kDigits - 1);
    // d.ddd...e[+-]xx
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));
    leading.digits[0] = text[0];
    std::copy_n(text.begin() + 2, kDigits - 1, leading.digits.begin() + 1);
    const auto e = text.find('e');
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    leading.power);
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
    if (!std::isfinite(value)) throw std::invalid_argument("FormatFixed: not a finite value");
    const LeadingDigits leading = LeadingDigitsOf(std::fabs(value));
    const bool negative = std::signbit(value);
    if (value != 0 && leading.power >= kDigits) {
        return ScientificText(leading, negative, DecimalSeparator());
    }
    return FixedText(leading, decimals, negative, DecimalSeparator());
}

}  // namespace brusvol
