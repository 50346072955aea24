// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "logic/numeric_text.h"

namespace brusvol {

// One calculation still in a list: the field texts it was given, exactly as they stood, and the
// separator they were read with (the one in use when the entry is made, unless given), so that
// a list kept across a change of separator still reads.
struct TLogEntry {
    std::string length;
    std::string diameter;
    std::string count;
    char separator = DecimalSeparator();
};

struct TBoardEntry {
    std::string width;
    std::string height;
    std::string length;
    std::string count;
    char separator = DecimalSeparator();
};

}  // namespace brusvol
