// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace brusvol::ui {

void TMenuBarStyle::drawControl(ControlElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const {
    if (element == CE_MenuBarEmptyArea) {
        painter->fillRect(option->rect, option->palette.button());
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace brusvol::ui
