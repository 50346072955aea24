// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "logic/log_volume_tables.h"
#include "logic/numeric_text.h"
#include "logic/tally_result.h"

namespace brusvol {

// The running list and total of one log volume window, with an undo one step deep.
class TLogTally {
  public:
    explicit TLogTally(const TLogVolumeTable &table) : table_(&table) {}

    // Total back to 0, no undo; returns "___".
    std::string Reset();

    // Adds count logs of the given length and diameter; the field texts go into the line as they
    // stand. Throws ConversionError or OverflowError and then changes nothing.
    TTallyResult Calculate(std::string_view length, std::string_view diameter,
                           std::string_view count);

    // Takes the last calculation off the total; returns the total's text. Does nothing when no
    // undo is available.
    std::string Undo();

    bool UndoAvailable() const { return undoAvailable_; }
    Volume Total() const { return total_; }

  private:
    const TLogVolumeTable *table_;
    Volume total_ = 0;
    Volume lastVolume_ = 0;
    bool undoAvailable_ = false;
    std::string totalText_{kNoTotalText};
};

}  // namespace brusvol
