// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "logic/extended.h"

namespace brusvol {

// Converted texts and intermediate results are Extended (logic/extended.h): every figure depends
// on its 64-bit significand.

// A kept result in cubic metres.
using Volume = double;

// The character between the integer and the fractional digits, for reading and writing alike.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// The three failures of a calculation; what() is the text shown to the user, without a full stop.
class CalculationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A field whose text is not a number: "'<text>' is not a valid floating point value".
class ConversionError : public CalculationError {
  public:
    explicit ConversionError(std::string_view text);
};

// "Floating point division by zero".
class DivisionByZeroError : public CalculationError {
  public:
    DivisionByZeroError();
};

// A result beyond the range of a double (or of the extended type): "Floating point overflow".
class OverflowError : public CalculationError {
  public:
    OverflowError();
};

// The input filters: keep the ASCII digits (and the comma), drop every other character.
std::string KeepDecimalChars(std::string_view text);
std::string KeepDigits(std::string_view text);
using TInputFilter = std::string (*)(std::string_view);

// What a filter leaves of a field's text, and where the field's cursor goes: after the last kept
// character that stood before it. The cursor counts the bytes of the UTF-8 text; the filters keep
// only ASCII characters, so in the kept text it counts characters too.
struct TFilteredText {
    std::string text;
    std::size_t cursor = 0;
};
TFilteredText FilterInput(TInputFilter filter, std::string_view text, std::size_t cursor);

// Reads [blanks][sign][digits][separator digits][E[sign]digits][blanks]; throws ConversionError.
Extended ParseDecimal(std::string_view text);
// The same with a given separator: a text kept from when another was in use.
Extended ParseDecimal(std::string_view text, char separator);

// Writes a finite value with as many decimals as pattern ("0.00" .. "0.00000") has zeros after
// its point; anything else throws std::invalid_argument.
std::string FormatFixed(Extended value, std::string_view pattern);

// The text of the error box: the failure text with a full stop unless it ends in '.' or below.
std::string ErrorBoxText(std::string_view failureText);

// Rounds an extended result once to a kept volume; a result beyond a double's range throws
// OverflowError, so no infinity is ever stored.
Volume StoreVolume(Extended value);

// Extended arithmetic that fails instead of producing an infinity or a NaN.
Extended CheckedMul(Extended a, Extended b);
Extended CheckedDiv(Extended dividend, Extended divisor);

}  // namespace brusvol
