// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>

#include <utility>

#include "logic/numeric_text.h"

class QLineEdit;
class QPushButton;

namespace brusvol::ui {

// Microsoft Sans Serif (MS Sans Serif's widths in outline) where it has Cyrillic letters, else a
// close sans serif of the system. Sizes are in pixels (8 points at 96 dpi are 11 pixels), as the
// windows' fixed layouts are.
QFont FormFont(int pixelSize = 11);

// A child widget named as the windows' tables name it, at its place and size; arguments after
// the parent go to its constructor.
template <class Widget, class... Arguments>
Widget *Place(QWidget *parent, const char *name, const QRect &geometry, Arguments &&...arguments) {
    auto *widget = new Widget(parent, std::forward<Arguments>(arguments)...);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A label at topLeft with its text, not yet sized: measuring text is a large part of building a
// window, so a calculator window sizes its labels when it is first shown.
QLabel *AddLabel(QWidget *parent, const char *name, const QString &text, QPoint topLeft);
// A new text for a label, which becomes as wide as the text needs, so that no font cuts it off.
void SetLabelText(QLabel *label, const QString &text);

// A push button that never becomes a dialog's default button: these windows have none.
QPushButton *AddButton(QWidget *parent, const char *name, const QString &text,
                       const QRect &geometry);

// Gives an input the name of the label that stands for it, for screen readers; a list's edit
// part too, as the text changes while typing come from it.
void NameAfter(QLabel *label, QWidget *input);

// Shows a calculator window's total. Its accessible name is the whole phrase that it makes with
// the labels before and after it ("Общий объем 0,520 кубометров"); setting the name tells a
// screen reader of each new total. A total that the window cuts off shows whole in a tooltip.
void ShowTotal(QLabel *total, const QString &text, const QLabel *before, const QLabel *after);

// Applies an input filter to the edit's text and puts the result back only when it differs:
// putting it back changes the text again, and that second filtering finds nothing to do.
void ApplyFilter(QLineEdit *edit, TInputFilter filter);

// Moves a top-level window so that it stands in the middle of its screen, left and top edges
// not above or left of the screen's.
void CentreOnScreen(QWidget *window);

}  // namespace brusvol::ui
