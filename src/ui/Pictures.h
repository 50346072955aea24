// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <cstdint>

#include "SwirlFormula.h"

namespace brusvol::ui {

// The main window's picture: a 568 x 386 swirl in shades of blue, dark at the upper left and
// bright at the lower right. Given a part of it, draws that part alone, pixel for pixel the same;
// the part that the main window shows was drawn when the program was built. Given a device
// pixel ratio, draws as many more pixels from the formula, each coloured at its own centre,
// for a screen that shows more than one pixel to the unit.
inline constexpr QSize kSwirlSize(swirl::kWidth, swirl::kHeight);
QPixmap SwirlPicture(const QRect &part = QRect(QPoint(0, 0), kSwirlSize), qreal ratio = 1);

// The application icon, a red four-bladed pinwheel on black: on Windows the program file's icon
// resource, elsewhere the pictures that the packages install, built into the program in every
// size they come in.
QIcon ApplicationIcon();

// The glyph of a log window's scroll arrow: an arrow in ink, navy in the layout, on a transparent
// 30 x 30 square.
enum class TArrow : std::uint8_t { Up, Down };
QPixmap ArrowGlyph(TArrow direction, const QColor &ink);

}  // namespace brusvol::ui
