// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The swirl's pixels, shared by the program and the build tool that draws the part the main
// window shows in advance. Standard C++ only, so that the tool needs no Qt.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brusvol::ui::swirl {

inline constexpr int kWidth = 568;
inline constexpr int kHeight = 386;

// The part that the main window's 259 x 110 picture shows, centred: columns 154 to 412, rows
// 138 to 247.
inline constexpr int kShownLeft = 154;
inline constexpr int kShownTop = 138;
inline constexpr int kShownWidth = 259;
inline constexpr int kShownHeight = 110;

// The colour at column x, row y, as 0xffRRGGBB. Between whole columns and rows it gives the
// colours of a picture drawn at more pixels than one to the unit.
inline std::uint32_t Pixel(double x, double y) {
    // The swirl turns about a point a little right of the middle, so that the shown part holds
    // its centre.
    constexpr double kCentreX = 300;
    constexpr double kCentreY = 200;
    const double diagonal = (x / kWidth + y / kHeight) / 2;  // 0..1
    const double dx = x - kCentreX;
    const double dy = y - kCentreY;
    const double radius = std::hypot(dx, dy);
    const double arms = std::sin(3 * std::atan2(dy, dx) + radius / 28);
    const double light = std::clamp(0.12 + 0.78 * diagonal + 0.16 * arms, 0.0, 1.0);
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return 0xff000000u | channel(light * light * 0.55) << 16 |
           channel(light * 0.8 * light + 0.1 * light) << 8 | channel(0.25 + 0.75 * light);
}

}  // namespace brusvol::ui::swirl
