// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "logic/numeric_text.h"

namespace brusvol {

// The keys as the log windows offer them, in their order: lengths in metres with the decimal
// comma, diameters in whole centimetres.
inline constexpr std::array<std::string_view, 6> kLogLengths{"3", "3,5", "4", "4,5", "5", "6"};
inline constexpr std::array<std::string_view, 35> kLogDiameters{
    "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27",
    "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39",
    "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50"};

// The volume of one round log in cubic metres by length and diameter, after one standard.
class TLogVolumeTable {
  public:
    using Row = std::array<Volume, kLogLengths.size()>;   // by length
    using Cells = std::array<Row, kLogDiameters.size()>;  // by diameter

    constexpr explicit TLogVolumeTable(const Cells &cells) : cells_(cells) {}

    // Keys are compared as whole texts, exactly; a pair that is not in the table gives 0.
    Volume Lookup(std::string_view length, std::string_view diameter) const;

    static constexpr const auto &LengthKeys() { return kLogLengths; }
    static constexpr const auto &DiameterKeys() { return kLogDiameters; }

    constexpr Volume Cell(std::size_t lengthIndex, std::size_t diameterIndex) const {
        return cells_[diameterIndex][lengthIndex];
    }

  private:
    Cells cells_;
};

// ISO 4480-83.
extern const TLogVolumeTable IsoVolumes;
// GOST 2708-75.
extern const TLogVolumeTable GostVolumes;

}  // namespace brusvol
