// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

#include "logic/numeric_text.h"

namespace brusvol {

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

std::string ErrorBoxText(std::string_view failureText) {
    std::string text(failureText);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace brusvol
