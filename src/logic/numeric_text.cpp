// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/numeric_text.h"

namespace brusvol {

namespace {
// The one setting of the whole program: the user's regional decimal separator.
char decimalSeparator = ',';
}  // namespace

void SetDecimalSeparator(char separator) { decimalSeparator = separator; }

char DecimalSeparator() { return decimalSeparator; }

}  // namespace brusvol
