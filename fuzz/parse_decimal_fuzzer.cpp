// SPDX-License-Identifier: GPL-3.0-or-later
// ParseDecimal on any bytes, with either separator, held against the reference grammar and glibc's
// correctly rounded strtold.
//
// Input: one control byte (bit 0: '.' instead of ','; bit 1: expand runs), then the text. With
// runs expanded, a byte 0x01 followed by n repeats the character before it 100 * (n + 1) times,
// so that short inputs reach the texts of tens of thousands of digits that only rounding needs.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "logic/numeric_text.h"
#include "oracle.h"

namespace {

std::string Expanded(std::string_view input) {
    std::string text;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\x01' && i + 1 < input.size() && !text.empty()) {
            const auto times =
                100 * (static_cast<std::size_t>(static_cast<unsigned char>(input[++i])) + 1);
            text.append(times, text.back());
        } else {
            text += input[i];
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace brusvol;
    using namespace brusvol::fuzz;
    if (size == 0) return 0;
    const char separator = (data[0] & 1) != 0 ? '.' : ',';
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string text = (data[0] & 2) != 0 ? Expanded(input) : std::string(input);

    SetDecimalSeparator(separator);
    const auto expected = ReferenceParse(text, separator);
    try {
        const auto value = static_cast<long double>(ParseDecimal(text));
        FUZZ_CHECK(expected.has_value(), "accepted " + Shown(text) + " as " + Shown(value));
        FUZZ_CHECK(value == *expected && std::signbit(value) == std::signbit(*expected),
                   "read " + Shown(text) + " as " + Shown(value) + ", strtold " + Shown(*expected));
    } catch (const ConversionError &e) {
        FUZZ_CHECK(!expected.has_value(),
                   "rejected " + Shown(text) + ", strtold reads " + Shown(expected.value_or(0)));
        FUZZ_CHECK(e.what() == ConversionText(text), "wrong failure text: " + Shown(e.what()));
    }
    return 0;
}
