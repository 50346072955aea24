// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of exact decimals: digit strings added, subtracted and multiplied as on paper.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "logic/exact_decimal.h"

namespace brusvol {

namespace {

// A magnitude's digits from place high down to place low, zeros where it has none.
std::string Aligned(const std::string &digits, std::int64_t exponent, std::int64_t low,
                    std::int64_t high) {
    std::string out(static_cast<std::size_t>(high - low + 1), '0');
    const auto first =
        static_cast<std::size_t>(high - (exponent + std::int64_t(digits.size()) - 1));
    std::copy(digits.begin(), digits.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
    return out;
}

// a + b, digit strings of equal length; one more digit on the left for the carry.
std::string AddDigits(const std::string &a, const std::string &b) {
    std::string sum(a.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int digit = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    return sum;
}

// a - b, digit strings of equal length with a >= b.
std::string SubtractDigits(const std::string &a, const std::string &b) {
    std::string difference(a.size(), '0');
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int digit = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        difference[i] = static_cast<char>('0' + digit + 10 * borrow);
    }
    return difference;
}

std::string MultiplyDigits(const std::string &a, const std::string &b) {
    std::vector<int> places(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) places[i + j + 1] += (a[i] - '0') * (b[j] - '0');
        // Carry now, so that no place grows beyond an int however long the operands.
        for (std::size_t k = i + b.size(); k > i; --k) {
            places[k - 1] += places[k] / 10;
            places[k] %= 10;
        }
    }
    std::string product(places.size(), '0');
    std::transform(places.begin(), places.end(), product.begin(),
                   [](int digit) { return static_cast<char>('0' + digit); });
    return product;
}

}  // namespace

TExactDecimal::TExactDecimal(bool negative, std::string digits, std::int64_t exponent)
    : negative_(negative), digits_(std::move(digits)), exponent_(exponent) {
    const auto last = digits_.find_last_not_of('0');
    if (last == std::string::npos) {
        *this = TExactDecimal();
        return;
    }
    exponent_ += static_cast<std::int64_t>(digits_.size() - last - 1);
    digits_.erase(last + 1);
    digits_.erase(0, digits_.find_first_not_of('0'));
}

TExactDecimal operator+(const TExactDecimal &a, const TExactDecimal &b) {
    if (a.digits_.empty()) return b;
    if (b.digits_.empty()) return a;
    const std::int64_t low = std::min(a.exponent_, b.exponent_);
    const std::int64_t high = std::max(a.TopPlace(), b.TopPlace());
    const std::string x = Aligned(a.digits_, a.exponent_, low, high);
    const std::string y = Aligned(b.digits_, b.exponent_, low, high);
    if (a.negative_ == b.negative_) return {a.negative_, AddDigits(x, y), low};
    // Opposite signs: the larger magnitude less the smaller, with the larger's sign.
    if (x >= y) return {a.negative_, SubtractDigits(x, y), low};
    return {b.negative_, SubtractDigits(y, x), low};
}

TExactDecimal operator*(const TExactDecimal &a, const TExactDecimal &b) {
    if (a.digits_.empty() || b.digits_.empty()) return {};
    return {a.negative_ != b.negative_, MultiplyDigits(a.digits_, b.digits_),
            a.exponent_ + b.exponent_};
}

std::strong_ordering operator<=>(const TExactDecimal &a, const TExactDecimal &b) {
    if (a.negative_ != b.negative_) return b.negative_ <=> a.negative_;
    // Magnitudes: the higher first place, then the first differing digit (no trailing zeros, so
    // a longer string with the same start is larger).
    std::strong_ordering magnitude = a.digits_.empty() || b.digits_.empty()
                                         ? a.digits_.size() <=> b.digits_.size()
                                         : a.TopPlace() <=> b.TopPlace();
    // compare(), not <=>: the libc++ of some toolchains (emscripten 3.1.6) has no string <=>.
    if (magnitude == 0) magnitude = a.digits_.compare(b.digits_) <=> 0;
    return a.negative_ ? 0 <=> magnitude : magnitude;
}

}  // namespace brusvol
