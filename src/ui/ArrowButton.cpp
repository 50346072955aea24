// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArrowButton.h"

#include <QEvent>

#include "SchemeColours.h"

namespace brusvol::ui {

TArrowButton::TArrowButton(QWidget *parent, TArrow direction)
    : QToolButton(parent), direction_(direction) {
    setIconSize(QSize(30, 30));
    DrawGlyph();
}

void TArrowButton::changeEvent(QEvent *event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) DrawGlyph();
}

void TArrowButton::DrawGlyph() { setIcon(QIcon(ArrowGlyph(direction_, ArrowInk(palette())))); }

}  // namespace brusvol::ui
