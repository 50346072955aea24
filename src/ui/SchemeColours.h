// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace brusvol::ui {

// The two colours that the log windows' layout gives by hand, chosen for the palette in use. The
// layout's own where it stands out from its ground (the light default); where it would not (a
// dark palette), the same hue made lighter until it does; under high contrast the palette's own
// text colour, as contrast themes ask.
QColor TitleInk(const QPalette &palette);  // Label7's blue, on the window's ground
QColor ArrowInk(const QPalette &palette);  // the arrows' navy, on the buttons' ground

// What a window's controls take for their own palette, so that their edges show: under high
// contrast, each role that the styles draw edges with (Fusion darkens the window's colour for
// its outlines, the Windows style bevels with the light and shadow roles) that does not stand out
// from the window's ground takes the window's text colour. Otherwise nothing of its own: an empty
// palette, with which a control draws as its window's palette and its style would have it.
QPalette EdgePalette(const QPalette &window);

// Whether the system asks for high contrast (Windows' setting), or the palette's texts and grounds
// are already at the extremes, black and white or nearly.
bool HighContrast(const QPalette &palette);

// The contrast of two colours as WCAG 2.1 reckons it, 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

}  // namespace brusvol::ui
