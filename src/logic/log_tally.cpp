// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/log_tally.h"

namespace brusvol {

namespace {
constexpr std::string_view kPattern = "0.000";
}

std::string TLogTally::Reset() {
    total_ = 0;
    undoAvailable_ = false;
    totalText_ = kNoTotalText;
    return totalText_;
}

TTallyResult TLogTally::Calculate(std::string_view length, std::string_view diameter,
                                  std::string_view count) {
    // Every step that can fail comes before the commit.
    const Extended unitVolume = table_->Lookup(length, diameter);
    const Extended logs = ParseDecimal(count);
    const Volume volume = StoreVolume(CheckedMul(logs, unitVolume));
    const Volume newTotal = StoreVolume(Extended{total_} + volume);

    std::string line = "Бревно ";
    line.append(length).append("м").append(" диаметром ").append(diameter).append("см ");
    line.append(count).append("шт = ").append(FormatFixed(volume, kPattern)).append("куба.");
    std::string totalText = FormatFixed(newTotal, kPattern);

    total_ = newTotal;
    lastVolume_ = volume;
    undoAvailable_ = true;
    totalText_ = totalText;
    return {std::move(line), std::move(totalText)};
}

std::string TLogTally::Undo() {
    if (!undoAvailable_) return totalText_;
    total_ = StoreVolume(Extended{total_} - lastVolume_);
    undoAvailable_ = false;
    totalText_ = FormatFixed(total_, kPattern);
    return totalText_;
}

}  // namespace brusvol
