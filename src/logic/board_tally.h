// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "logic/numeric_text.h"
#include "logic/tally_result.h"

namespace brusvol {

// The volume of count boards of one size in centimetres as a calculation keeps it: width x
// height x length x count / 1000000 at extended precision, rounded once. Throws OverflowError.
Volume BoardVolume(Extended width, Extended height, Extended length, Extended count);

// The running list and total of the board volume window; sizes in centimetres.
class TBoardTally {
  public:
    // Total back to 0; returns "___".
    std::string Reset();

    // Adds count boards of the given size; the field texts go into the line as they stand.
    // Throws ConversionError or OverflowError and then changes nothing.
    TTallyResult Calculate(std::string_view width, std::string_view height, std::string_view length,
                           std::string_view count);

    // The message telling how many boards of this size make one cubic metre. Throws
    // ConversionError, DivisionByZeroError or OverflowError; changes nothing.
    std::string BoardsPerCubicMetre(std::string_view width, std::string_view height,
                                    std::string_view length) const;

    Volume Total() const { return total_; }

  private:
    Volume total_ = 0;
};

}  // namespace brusvol
