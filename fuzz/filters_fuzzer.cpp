// SPDX-License-Identifier: GPL-3.0-or-later
// KeepDigits and KeepDecimalChars on any bytes, under the comma, the point and any ASCII
// separator (the last byte picks one): they keep exactly the qualifying characters, in their
// order, and a second filtering finds nothing more to delete. FilterInput puts the cursor after
// the kept characters that stood before it, wherever it stood (the first byte picks a place,
// besides both ends and the middle).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logic/numeric_text.h"
#include "oracle.h"

namespace {

using brusvol::fuzz::Shown;

template <typename Filter, typename Qualifies>
void CheckFilter(const std::string &name, Filter filter, Qualifies qualifies,
                 std::string_view text) {
    const std::string kept = filter(text);
    std::string expected;
    for (const char c : text) {
        if (qualifies(c)) expected += c;
    }
    FUZZ_CHECK(kept == expected, name + " of " + Shown(text) + " gave " + Shown(kept));
    FUZZ_CHECK(filter(kept) == kept, name + " is not idempotent on " + Shown(kept));

    const std::size_t picked =
        text.empty() ? 0 : static_cast<unsigned char>(text[0]) % (text.size() + 1);
    for (const std::size_t cursor : {std::size_t{0}, text.size() / 2, text.size(), picked}) {
        std::size_t before = 0;
        for (std::size_t i = 0; i < cursor; ++i) before += qualifies(text[i]) ? 1 : 0;
        const brusvol::TFilteredText filtered = brusvol::FilterInput(filter, text, cursor);
        FUZZ_CHECK(filtered.text == expected && filtered.cursor == before,
                   name + " of " + Shown(text) + " moved the cursor from " +
                       std::to_string(cursor) + " to " + std::to_string(filtered.cursor) +
                       ", expected " + std::to_string(before));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    CheckFilter("KeepDigits", brusvol::KeepDigits, digit, text);
    const char picked = text.empty() ? ',' : static_cast<char>(text.back() & 0x7F);
    for (const char separator : {',', '.', picked}) {
        brusvol::SetDecimalSeparator(separator);
        CheckFilter(
            std::string("KeepDecimalChars under ") + Shown(std::string_view(&separator, 1)),
            brusvol::KeepDecimalChars,
            [&](char c) { return digit(c) || c == ',' || c == separator; }, text);
        // The count field's filter after the size field's drops exactly the comma and the
        // separator.
        FUZZ_CHECK(
            brusvol::KeepDigits(brusvol::KeepDecimalChars(text)) == brusvol::KeepDigits(text),
            "the filters disagree on " + Shown(text));
    }
    return 0;
}
