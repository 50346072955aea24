// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/log_volume_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

namespace brusvol {
namespace {

// A length key in metres: "3,5" is 3.5.
double Metres(std::string_view key) {
    std::string text(key);
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
}

TEST(LogVolumeTables, LooksUpCellsByExactKeys) {
    struct Case {
        const TLogVolumeTable *table;
        const char *length, *diameter;
        Volume expected;
    };
    const Case cases[] = {
        {&IsoVolumes, "3", "16", 0.072},   {&GostVolumes, "3", "16", 0.069},
        {&IsoVolumes, "6", "50", 1.324},   {&GostVolumes, "6", "50", 1.41},
        {&IsoVolumes, "3,5", "20", 0.13},  {&GostVolumes, "3,5", "17", 0.0925},
        {&GostVolumes, "4", "19", 0.1335}, {&GostVolumes, "6", "17", 0.1745},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.table->Lookup(c.length, c.diameter), c.expected)
            << c.length << " x " << c.diameter;
    }
}

TEST(LogVolumeTables, TextsOutsideTheKeysGiveZero) {
    const std::pair<const char *, const char *> misses[] = {
        {"7", "20"},  {"3.5", "20"}, {"", "20"},   {"3", "15"}, {"3", "51"},
        {"3", "016"}, {"3", " 16"},  {"3 ", "16"}, {"4,", "1"}, {"", ""},
    };
    for (const auto &[length, diameter] : misses) {
        EXPECT_EQ(IsoVolumes.Lookup(length, diameter), 0.0) << length << " x " << diameter;
        EXPECT_EQ(GostVolumes.Lookup(length, diameter), 0.0) << length << " x " << diameter;
    }
}

TEST(LogVolumeTables, EveryRowAndColumnRisesStrictly) {
    for (const auto *table : {&IsoVolumes, &GostVolumes}) {
        for (std::size_t d = 0; d < kLogDiameters.size(); ++d) {
            EXPECT_GT(table->Cell(0, d), 0.0);
            for (std::size_t l = 1; l < kLogLengths.size(); ++l) {
                EXPECT_LT(table->Cell(l - 1, d), table->Cell(l, d)) << l << ", " << d;
            }
        }
        for (std::size_t l = 0; l < kLogLengths.size(); ++l) {
            for (std::size_t d = 1; d < kLogDiameters.size(); ++d) {
                EXPECT_LT(table->Cell(l, d - 1), table->Cell(l, d)) << l << ", " << d;
            }
        }
    }
}

// The ISO table is Huber's formula with a taper of 1 cm per metre: the volume of a cylinder whose
// diameter is the one at mid-length, d + L/2 cm, rounded to 0.001 m3.
TEST(LogVolumeTables, IsoCellsFollowHubersFormula) {
    for (std::size_t l = 0; l < kLogLengths.size(); ++l) {
        const double length = Metres(kLogLengths[l]);
        for (std::size_t d = 0; d < kLogDiameters.size(); ++d) {
            const double midDiameter =
                (std::stod(std::string(kLogDiameters[d])) + length / 2) / 100;
            const double volume = std::numbers::pi / 4 * midDiameter * midDiameter * length;
            EXPECT_EQ(std::llround(IsoVolumes.Cell(l, d) * 1000), std::llround(volume * 1000))
                << kLogLengths[l] << " x " << kLogDiameters[d];
        }
    }
}

// The GOST table is measured, not computed, so only its shape can be checked: the volume per metre
// of length does not fall as the length grows, beyond what the cells' rounding allows: 0.001 m3
// below 0.15 m3; above, some cells are given to 0.01 m3 only (0.21, 0.25).
TEST(LogVolumeTables, GostVolumePerMetreDoesNotFallWithLength) {
    const auto halfUnit = [](Volume cell) { return cell < 0.15 ? 0.0005 : 0.005; };
    for (std::size_t d = 0; d < kLogDiameters.size(); ++d) {
        for (std::size_t l = 1; l < kLogLengths.size(); ++l) {
            const double shortLength = Metres(kLogLengths[l - 1]);
            const double longLength = Metres(kLogLengths[l]);
            const Volume shorter = GostVolumes.Cell(l - 1, d);
            const Volume longer = GostVolumes.Cell(l, d);
            EXPECT_GE((longer + halfUnit(longer)) / longLength,
                      (shorter - halfUnit(shorter)) / shortLength)
                << kLogLengths[l] << " x " << kLogDiameters[d];
        }
    }
}

TEST(LogVolumeTables, GostOddDiametersAreTheMeanOfTheirNeighbours) {
    // Diameter index 1 is "17": odd diameters sit at odd indexes between two even ones.
    for (std::size_t l = 0; l < kLogLengths.size(); ++l) {
        for (std::size_t d = 1; d + 1 < kLogDiameters.size(); d += 2) {
            // Compared in ten-thousandths, the cells' own precision.
            const auto tenThousandths = [&](std::size_t i) {
                return std::llround(GostVolumes.Cell(l, i) * 10000);
            };
            EXPECT_EQ(tenThousandths(d) * 2, tenThousandths(d - 1) + tenThousandths(d + 1))
                << kLogLengths[l] << " x " << kLogDiameters[d];
        }
    }
}

TEST(LogVolumeTables, KeysAreTheListsOfTheWindows) {
    EXPECT_EQ(kLogLengths.front(), "3");
    EXPECT_EQ(kLogLengths[1], "3,5");
    for (std::size_t d = 0; d < kLogDiameters.size(); ++d) {
        EXPECT_EQ(kLogDiameters[d], std::to_string(16 + d));
    }
}

}  // namespace
}  // namespace brusvol
