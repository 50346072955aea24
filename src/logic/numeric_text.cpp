#include "logic/numeric_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace brusvol {

namespace {

char decimalSeparator = ',';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
        for (; exponent >= 9; exponent -= 9) MulAdd(1'000'000'000u, 0);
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
        limbs_.insert(limbs_.begin(), whole, 0u);
    }

    void ShiftRightOne() {
        std::uint32_t carry = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint32_t next = *it & 1u;
            *it = (*it >> 1) | (carry << 31);
            carry = next;
        }
        Trim();
    }

    // Requires *this >= other.
    void Subtract(const BigUint &other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t diff = std::int64_t{limbs_[i]} - borrow -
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
        return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(),
                                                      b.limbs_.rbegin(), b.limbs_.rend());
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// Significant digits of the longest text that needs them all: the exact halfway point between
// two denormals has about 11,500. Later digits only tell whether anything non-zero follows.
constexpr std::size_t kMaxSignificantDigits = 12'000;

// The binary exponent of the extended type's smallest unit in the last place, a denormal's.
constexpr std::int64_t kMinUlpExponent =
    std::numeric_limits<Extended>::min_exponent - 64;  // -16445

// Adds one unit to the last digit of a digit string; returns true when a new leading 1 is needed.
bool IncrementDigits(std::string &digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// digits (no leading zeros, not empty) times 10^exponent, rounded to nearest-even in the extended
// type; returns false when the value is beyond the extended range.
bool DecimalToExtended(const std::string &digits, std::int64_t exponent, Extended &result) {
    const auto magnitude = exponent + static_cast<std::int64_t>(digits.size());
    if (magnitude > std::numeric_limits<Extended>::max_exponent10 + 2) return false;
    if (magnitude < std::numeric_limits<Extended>::min_exponent10 - 30) {
        result = 0;  // below half the smallest denormal
        return true;
    }

    // Short texts: both operands are exact, so one multiplication or division rounds correctly.
    static constexpr int kMaxExactPow10 = 27;  // 5^27 < 2^64
    if (digits.size() <= 19 && exponent >= -kMaxExactPow10 && exponent <= kMaxExactPow10) {
        std::uint64_t integer = 0;
        for (char c : digits) integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
        Extended scale = 1;
        for (std::int64_t i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) scale *= 10;
        result = exponent < 0 ? static_cast<Extended>(integer) / scale
                              : static_cast<Extended>(integer) * scale;
        return true;
    }

    // Long texts: the value lies between its first digits and those digits plus one unit in the
    // last; when both bounds round alike, so does the value. Only texts within a hair of a tie
    // between two extended values need all their digits.
    static constexpr std::size_t kBoundDigits = 40;
    if (digits.size() > kBoundDigits) {
        std::string lower = digits.substr(0, kBoundDigits);
        std::string upper = lower;
        if (IncrementDigits(upper)) upper.insert(upper.begin(), '1');
        const auto dropped = static_cast<std::int64_t>(digits.size() - kBoundDigits);
        Extended low = 0;
        Extended high = 0;
        if (!DecimalToExtended(lower, exponent + dropped, low)) return false;
        if (DecimalToExtended(upper, exponent + dropped, high) && low == high) {
            result = low;
            return true;
        }
    }

    BigUint numerator;
    for (char c : digits) numerator.MulAdd(10, static_cast<std::uint32_t>(c - '0'));
    BigUint denominator(1);
    if (exponent >= 0) {
        numerator.MulPow10(exponent);
    } else {
        denominator.MulPow10(-exponent);
    }

    // value = numerator / denominator lies in [2^(e0-1), 2^(e0+1)); pick the unit in the last
    // place so that the quotient has 64 bits, or fewer for a denormal.
    const std::int64_t e0 = numerator.BitLength() - denominator.BitLength();
    std::int64_t ulpExponent = std::max(e0 - 64, kMinUlpExponent);
    BigUint scaledNum;
    BigUint scaledDen;
    auto scale = [&] {
        scaledNum = numerator;
        scaledDen = denominator;
        if (ulpExponent < 0) {
            scaledNum.ShiftLeft(-ulpExponent);
        } else {
            scaledDen.ShiftLeft(ulpExponent);
        }
    };
    scale();
    BigUint limit = scaledDen;
    limit.ShiftLeft(64);
    if (scaledNum >= limit) {
        ++ulpExponent;
        scale();
    }

    // Long division, one quotient bit at a time: the quotient is below 2^64.
    BigUint shifted = scaledDen;
    shifted.ShiftLeft(63);
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (scaledNum >= shifted) {
            scaledNum.Subtract(shifted);
            quotient |= std::uint64_t{1} << bit;
        }
        shifted.ShiftRightOne();
    }
    // Round to nearest, a tie to even: compare twice the remainder with the divisor.
    scaledNum.ShiftLeft(1);
    const auto order = scaledNum <=> scaledDen;
    if (order > 0 || (order == 0 && (quotient & 1u) != 0)) {
        if (quotient == std::numeric_limits<std::uint64_t>::max()) {
            quotient = std::uint64_t{1} << 63;
            ++ulpExponent;
        } else {
            ++quotient;
        }
    }
    if (ulpExponent + 64 > std::numeric_limits<Extended>::max_exponent) return false;
    result = std::ldexp(static_cast<Extended>(quotient), static_cast<int>(ulpExponent));
    return std::isfinite(result);
}

// Number of decimals that a pattern "0.0..0" asks for.
int DecimalsOf(std::string_view pattern) {
    const auto point = pattern.find('.');
    if (pattern != "0" && (point != 1 || pattern[0] != '0' ||
                           pattern.find_first_not_of('0', point + 1) != std::string_view::npos)) {
        throw std::invalid_argument("FormatFixed: unsupported pattern");
    }
    return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

}  // namespace

void SetDecimalSeparator(char separator) { decimalSeparator = separator; }

char DecimalSeparator() { return decimalSeparator; }

namespace {
// Built by appending: GCC 12 at -O3 sees a false overlap (-Wrestrict) in "'" + std::string.
std::string ConversionMessage(std::string_view text) {
    constexpr std::string_view kTail = "' is not a valid floating point value";
    std::string message;
    message.reserve(1 + text.size() + kTail.size());
    message.push_back('\'');
    message.append(text);
    message.append(kTail);
    return message;
}
}  // namespace

ConversionError::ConversionError(std::string_view text)
    : CalculationError(ConversionMessage(text)) {}

DivisionByZeroError::DivisionByZeroError() : CalculationError("Floating point division by zero") {}

OverflowError::OverflowError() : CalculationError("Floating point overflow") {}

std::string KeepDecimalChars(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return IsDigit(c) || c == ','; });
    return kept;
}

std::string KeepDigits(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), IsDigit);
    return kept;
}

Extended ParseDecimal(std::string_view text) {
    const char separator = decimalSeparator;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ') ++pos;
    };

    skipBlanks();
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    // value = significant * 10^exponent; digits past the kept ones only leave a sticky 1.
    std::string significant;
    std::int64_t exponent = 0;
    bool sticky = false;
    bool sawMantissa = false;
    const auto takeDigit = [&](char c, bool fractional) {
        if (significant.empty() && c == '0') {
            if (fractional) --exponent;
        } else if (significant.size() < kMaxSignificantDigits) {
            significant.push_back(c);
            if (fractional) --exponent;
        } else {
            sticky = sticky || c != '0';
            if (!fractional) ++exponent;
        }
    };
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, sawMantissa = true) {
        takeDigit(text[pos], false);
    }
    if (pos < text.size() && text[pos] == separator) {
        sawMantissa = true;
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) takeDigit(text[pos], true);
    }
    if (!sawMantissa) throw ConversionError(text);

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativePower = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativePower = text[pos++] == '-';
        }
        if (pos >= text.size() || !IsDigit(text[pos])) throw ConversionError(text);
        // Any power beyond this puts every value out of range or to zero.
        constexpr std::int64_t kPowerCap = 1'000'000'000;
        std::int64_t power = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            power = std::min(power * 10 + (text[pos] - '0'), kPowerCap);
        }
        exponent += negativePower ? -power : power;
    }
    skipBlanks();
    if (pos != text.size()) throw ConversionError(text);

    Extended magnitude = 0;
    if (!significant.empty()) {
        if (sticky) {
            significant.push_back('1');
            --exponent;
        }
        const auto lastNonZero = significant.find_last_not_of('0');
        exponent += static_cast<std::int64_t>(significant.size() - lastNonZero - 1);
        significant.resize(lastNonZero + 1);
        if (!DecimalToExtended(significant, exponent, magnitude)) throw ConversionError(text);
    }
    return negative ? -magnitude : magnitude;
}

std::string FormatFixed(Extended value, std::string_view pattern) {
    const int decimals = DecimalsOf(pattern);
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // Step 1: the 18 most significant digits, rounded to nearest-even from the exact binary value.
    constexpr int kDigits = 18;
    std::string digits(kDigits, '0');
    int power = 0;  // decimal exponent of the first digit
    if (value != 0) {
        std::array<char, 64> buffer{};
        const Extended magnitude = std::fabs(value);
        // Kept volumes are doubles: the same exact digits come much faster through double.
        const auto asDouble = static_cast<double>(magnitude);
        const auto written =
            static_cast<Extended>(asDouble) == magnitude
                ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), asDouble,
                                std::chars_format::scientific, kDigits - 1)
                : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific, kDigits - 1);
        const std::string_view text(buffer.data(),
                                    static_cast<std::size_t>(written.ptr - buffer.data()));
        digits[0] = text[0];
        std::copy_n(text.begin() + 2, kDigits - 1, digits.begin() + 1);
        const auto e = text.find('e');
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        power);
    }
    const bool negative = std::signbit(value);
    const char separator = decimalSeparator;

    // Step 2: keep the digits up to the last decimal; a dropped part of one half or more rounds
    // away from zero, which the first dropped digit decides.
    const auto roundTo = [&](int keep) {
        std::string kept = digits.substr(0, static_cast<std::size_t>(std::clamp(keep, 0, kDigits)));
        if (keep < kDigits && keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5') {
            if (IncrementDigits(kept)) {
                kept.insert(kept.begin(), '1');
                ++power;
            }
        } else if (keep < 0) {
            kept.clear();
        }
        return kept;
    };

    if (value != 0 && power >= kDigits) {
        // Scientific form with up to 15 significant digits, no '+' and no leading zeros.
        std::string kept = roundTo(15);
        kept.erase(kept.find_last_not_of('0') + 1);
        std::string out = negative ? "-" : "";
        out += kept[0];
        if (kept.size() > 1) {
            out += separator;
            out.append(kept, 1);
        }
        return out + "E" + std::to_string(power);
    }

    // Digits of the result counted from the first significant one; power may grow by one.
    const int oldPower = power;
    std::string kept = roundTo(oldPower + 1 + decimals);
    const int integerDigits = power + 1;
    const int totalDigits = integerDigits + decimals;
    // Pad to exactly integerDigits + decimals digits: zeros on the left for values below one,
    // zeros on the right when the 18 digits end before the last decimal.
    if (static_cast<int>(kept.size()) < totalDigits) {
        kept.append(static_cast<std::size_t>(totalDigits - static_cast<int>(kept.size())), '0');
    }
    std::string integerPart;
    std::string fraction;
    if (integerDigits > 0) {
        integerPart = kept.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = kept.substr(static_cast<std::size_t>(integerDigits));
    } else {
        integerPart = "0";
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

std::string ErrorBoxText(std::string_view failureText) {
    std::string text(failureText);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

Volume StoreVolume(Extended value) {
    const auto stored = static_cast<Volume>(value);
    if (!std::isfinite(stored)) throw OverflowError();
    return stored;
}

Extended CheckedMul(Extended a, Extended b) {
    const Extended product = a * b;
    if (!std::isfinite(product)) throw OverflowError();
    return product;
}

Extended CheckedDiv(Extended dividend, Extended divisor) {
    if (divisor == 0) throw DivisionByZeroError();
    const Extended quotient = dividend / divisor;
    if (!std::isfinite(quotient)) throw OverflowError();
    return quotient;
}

}  // namespace brusvol
