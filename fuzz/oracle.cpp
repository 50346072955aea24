// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace brusvol::fuzz {

namespace {

// The "C" locale for glibc's conversions, whatever the process's global locale is.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to the last digit; a carry out of the first digit makes "100..." one digit longer.
void Increment(std::string &digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

ExactDecimal ExactDecimalOf(long double value) {
    ExactDecimal exact;
    exact.negative = std::signbit(value);
    if (value == 0) return exact;

    // |value| = M * 2^(e - 64) with M below 2^64: it has at most 64 - e decimal places and at
    // most e * log10(2) + 1 integer digits, so this many digits print it exactly.
    int e = 0;
    std::frexp(value, &e);
    const int places = std::max(0, 64 - e);
    const int integerDigits = e > 0 ? e * 30103 / 100000 + 2 : 0;
    const int precision = places + integerDigits + 2;

    std::vector<char> buffer(static_cast<std::size_t>(precision) + 32);
    const locale_t previous = uselocale(CLocale());
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*Le", precision, value);
    uselocale(previous);
    FUZZ_CHECK(length > 0 && static_cast<std::size_t>(length) < buffer.size(), "snprintf failed");

    // "[-]d.ddd...e±x"
    const std::string_view text(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t start = exact.negative ? 1 : 0;
    const std::size_t e10 = text.find('e');
    exact.digits.push_back(text[start]);
    exact.digits.append(text.substr(start + 2, e10 - start - 2));
    exact.exponent = std::atoi(std::string(text.substr(e10 + 1)).c_str());
    exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
    FUZZ_CHECK(exact.digits[0] != '0', "snprintf gave a leading zero");
    return exact;
}

std::string ReferenceFormat(long double value, int decimals, char separator) {
    const ExactDecimal exact = ExactDecimalOf(value);
    if (exact.digits.empty()) return "0" + std::string(1, separator) + std::string(decimals, '0');

    // Step 1: 18 significant digits, rounded to nearest, a tie to the even digit.
    std::string digits = exact.digits;
    int exponent = exact.exponent;
    if (digits.size() > 18) {
        const char first = digits[18];
        const bool moreAfterIt = digits.find_first_not_of('0', 19) != std::string::npos;
        const bool odd = (digits[17] - '0') % 2 == 1;
        const bool up = first > '5' || (first == '5' && (moreAfterIt || odd));
        digits.resize(18);
        if (up) Increment(digits);
        if (digits.size() > 18) {
            digits.pop_back();
            ++exponent;
        }
    }
    digits.resize(18, '0');  // now value = digits * 10^(exponent - 17)

    std::string out = exact.negative ? "-" : "";
    if (exponent >= 18) {
        // Up to 15 significant digits, half away from zero, trailing zeros dropped.
        const bool up = digits[15] >= '5';
        digits.resize(15);
        if (up) Increment(digits);
        if (digits.size() > 15) {
            digits.pop_back();
            ++exponent;
        }
        digits.erase(digits.find_last_not_of('0') + 1);
        out += digits[0];
        if (digits.size() > 1) out += separator + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }

    // Step 2: the integer value * 10^decimals, the dropped digits rounded half away from zero.
    const int shift = exponent - 17 + decimals;
    std::string scaled;
    if (shift >= 0) {
        scaled = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else if (-shift <= 18) {
        const auto keep = static_cast<std::size_t>(18 + shift);
        scaled = digits.substr(0, keep);
        if (scaled.empty()) scaled = "0";
        if (digits[keep] >= '5') Increment(scaled);
    } else {
        scaled = "0";  // below a tenth of the last decimal
    }

    // Step 3: sign, integer digits (at least one), separator, exactly k decimals.
    scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
    const bool zero = scaled.empty();
    if (scaled.size() < static_cast<std::size_t>(decimals) + 1) {
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    }
    if (zero) out.clear();
    const std::size_t integerDigits = scaled.size() - static_cast<std::size_t>(decimals);
    return out + scaled.substr(0, integerDigits) + separator + scaled.substr(integerDigits);
}

std::optional<long double> ReferenceParse(std::string_view text, char separator) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    const auto digitsFrom = [&](std::string &into) {
        while (i < text.size() && IsDigit(text[i])) into += text[i++];
    };

    // The same number rewritten for strtold: [sign]digits.digits e[sign]digits
    std::string normalized;
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normalized += text[i++];
    std::string integer;
    std::string fraction;
    digitsFrom(integer);
    bool separatorSeen = false;
    if (i < text.size() && text[i] == separator) {
        separatorSeen = true;
        ++i;
        digitsFrom(fraction);
    }
    if (integer.empty() && fraction.empty() && !separatorSeen) return std::nullopt;
    normalized += (integer.empty() ? "0" : integer) + "." + (fraction.empty() ? "0" : fraction);

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        normalized += 'e';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normalized += text[i++];
        std::string power;
        digitsFrom(power);
        if (power.empty()) return std::nullopt;
        normalized += power;
    }
    skipBlanks();
    if (i != text.size()) return std::nullopt;

    char *end = nullptr;
    errno = 0;
    const long double value = strtold_l(normalized.c_str(), &end, CLocale());
    FUZZ_CHECK(end == normalized.c_str() + normalized.size(), "strtold stopped early");
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::string ConversionText(std::string_view field) {
    const std::string text = "'" + std::string(field) + "' is not a valid floating point value";
    return text.substr(0, text.find('\0'));
}

std::string Shown(std::string_view text) {
    std::string shown = "'";
    for (const char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {  // UTF-8 stays readable
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        }
    }
    shown += "'";
    if (text.size() > 200) shown += " (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

std::string Shown(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

}  // namespace brusvol::fuzz
