// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/board_tally.h"

namespace brusvol {

namespace {
// Cubic centimetres in a cubic metre.
constexpr Extended kCm3PerM3 = 1'000'000;
}  // namespace

Volume BoardVolume(Extended width, Extended height, Extended length, Extended count) {
    const Extended cubicCm = CheckedMul(CheckedMul(CheckedMul(width, height), length), count);
    return StoreVolume(cubicCm / kCm3PerM3);
}

std::string TBoardTally::Reset() {
    total_ = 0;
    return std::string(kNoTotalText);
}

TTallyResult TBoardTally::Calculate(std::string_view width, std::string_view height,
                                    std::string_view length, std::string_view count) {
    // Every step that can fail comes before the commit.
    const Extended w = ParseDecimal(width);
    const Extended h = ParseDecimal(height);
    const Extended l = ParseDecimal(length);
    const Extended n = ParseDecimal(count);
    const Volume volume = BoardVolume(w, h, l, n);
    const Volume newTotal = StoreVolume(Extended{total_} + volume);

    std::string line = "Доска шириной ";
    line.append(width).append("см высотой ").append(height).append("см длиной").append(length);
    line.append("см ").append(count).append("шт = ").append(FormatFixed(volume, "0.0000"));
    line.append("куб.");
    std::string totalText = FormatFixed(newTotal, "0.00000");

    total_ = newTotal;
    return {std::move(line), std::move(totalText)};
}

std::string TBoardTally::BoardsPerCubicMetre(std::string_view width, std::string_view height,
                                             std::string_view length) const {
    const Extended w = ParseDecimal(width);
    const Extended h = ParseDecimal(height);
    const Extended l = ParseDecimal(length);
    const Extended boards = CheckedDiv(kCm3PerM3, CheckedMul(CheckedMul(w, h), l));
    return "ТАКИХ ДОСОК НА 1 КУБИЧЕСКИЙ МЕТР НУЖНО " + FormatFixed(boards, "0.00") + " ШТУК";
}

}  // namespace brusvol
