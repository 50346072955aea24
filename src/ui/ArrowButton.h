// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

#include "Pictures.h"

namespace brusvol::ui {

// A log window's scroll arrow: a picture button whose arrow takes the ink that suits its own
// palette (a style or theme may give buttons a palette of their own), drawn again whenever that
// palette changes.
class TArrowButton : public QToolButton {
    Q_OBJECT

  public:
    TArrowButton(QWidget *parent, TArrow direction);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void DrawGlyph();

    TArrow direction_;
};

}  // namespace brusvol::ui
