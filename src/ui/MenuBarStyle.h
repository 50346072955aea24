// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace brusvol::ui {

// The application's style for a menu bar, but with the part beyond its items plain. The classic
// Windows style rules a line under that part alone, and where the items reach the bar's bottom
// edge (at 150% and 200%) the line shows as a short grey stroke at the bar's right end.
class TMenuBarStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

}  // namespace brusvol::ui
