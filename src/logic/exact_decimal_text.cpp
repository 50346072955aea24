// SPDX-License-Identifier: GPL-3.0-or-later
// Exact decimals from and to text, in ParseDecimal's grammar and FormatFixed's rounding.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "logic/digit_text.h"
#include "logic/exact_decimal.h"
#include "logic/numeric_text.h"

namespace brusvol {

namespace {

using detail::IsDigit;

// Reads [blanks][sign][digits][separator digits][E[sign]digits][blanks] as ParseDecimal does,
// keeping every digit.
class ExactScanner {
  public:
    ExactScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;

    void Scan() {
        SkipBlanks();
        negative = Sign();
        Mantissa();
        Exponent();
        SkipBlanks();
        if (pos_ != text_.size()) throw ConversionError(text_);
    }

  private:
    bool AtDigit() const { return pos_ < text_.size() && IsDigit(text_[pos_]); }
    bool At(char a, char b) const {
        return pos_ < text_.size() && (text_[pos_] == a || text_[pos_] == b);
    }
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool Sign() {
        if (!At('+', '-')) return false;
        return text_[pos_++] == '-';
    }

    void Mantissa() {
        const std::size_t start = pos_;
        while (AtDigit()) digits.push_back(text_[pos_++]);
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            for (; AtDigit(); --exponent) digits.push_back(text_[pos_++]);
        }
        if (pos_ == start) throw ConversionError(text_);  // neither a digit nor the separator
    }

    void Exponent() {
        if (!At('E', 'e')) return;
        ++pos_;
        const bool negativePower = Sign();
        if (!AtDigit()) throw ConversionError(text_);
        // As ParseDecimal caps it: any power beyond this is out of every range.
        constexpr std::int64_t kPowerCap = 1'000'000'000;
        std::int64_t power = 0;
        for (; AtDigit(); ++pos_) power = std::min(power * 10 + (text_[pos_] - '0'), kPowerCap);
        exponent += negativePower ? -power : power;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
};

}  // namespace

TExactDecimal TExactDecimal::FromText(std::string_view text) {
    return FromText(text, DecimalSeparator());
}

TExactDecimal TExactDecimal::FromText(std::string_view text, char separator) {
    ExactScanner scanner(text, separator);
    scanner.Scan();
    TExactDecimal value(scanner.negative, std::move(scanner.digits), scanner.exponent);
    if (!value.digits_.empty() &&
        (value.exponent_ < -kMaxPosition || value.TopPlace() >= kMaxPosition)) {
        throw OverflowError();
    }
    return value;
}

std::string TExactDecimal::Text() const {
    if (digits_.empty()) return "0";
    std::string out = negative_ ? "-" : "";
    if (exponent_ >= 0) {
        out.append(digits_).append(static_cast<std::size_t>(exponent_), '0');
        return out;
    }
    const auto decimals = static_cast<std::size_t>(-exponent_);
    const std::size_t integers = digits_.size() > decimals ? digits_.size() - decimals : 0;
    out.append(integers == 0 ? "0" : digits_.substr(0, integers)).push_back(DecimalSeparator());
    out.append(decimals > digits_.size() ? decimals - digits_.size() : 0, '0');
    return out.append(digits_, integers);
}

std::string TExactDecimal::Fixed(int decimals) const {
    if (exponent_ >= -decimals || digits_.empty()) {
        // Exact already: the text with zeros up to the last decimal.
        std::string out = Text();
        const int has = digits_.empty() || exponent_ >= 0 ? 0 : static_cast<int>(-exponent_);
        if (has == 0 && decimals > 0) out.push_back(DecimalSeparator());
        return out.append(static_cast<std::size_t>(decimals - has), '0');
    }
    // Drop the places below the last decimal; the first dropped digit decides the rounding.
    const auto dropped = static_cast<std::size_t>(-decimals - exponent_);
    std::string kept =
        dropped >= digits_.size() ? std::string() : digits_.substr(0, digits_.size() - dropped);
    const char first = dropped > digits_.size() ? '0' : digits_[digits_.size() - dropped];
    if (first >= '5' && detail::IncrementDigits(kept)) kept.insert(kept.begin(), '1');
    if (kept.empty()) kept.push_back('0');
    const TExactDecimal rounded(negative_, kept, -decimals);
    return rounded.Fixed(decimals);
}

Extended TExactDecimal::ToExtended() const {
    if (digits_.empty()) return 0;
    // A text without a separator reads alike whichever separator is in use.
    std::string text = negative_ ? "-" : "";
    text.append(digits_).append("E").append(std::to_string(exponent_));
    try {
        return ParseDecimal(text);
    } catch (const ConversionError &) {
        throw OverflowError();  // the grammar is right: only the size can fail
    }
}

}  // namespace brusvol
