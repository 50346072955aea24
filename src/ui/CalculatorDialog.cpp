// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "Controls.h"
#include "SchemeColours.h"

namespace brusvol::ui {

TCalculatorDialog::TCalculatorDialog(QWidget *parent, const QString &caption, QSize clientSize,
                                     Qt::WindowFlags flags)
    // A thin fixed frame on Windows: Qt would otherwise give the window a resizing border there.
    : QDialog(parent, flags | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setFont(FormFont());
    setFixedSize(clientSize);
}

void TCalculatorDialog::SetTabOrder(std::initializer_list<QWidget *> controls) {
    tabOrder_.assign(controls.begin(), controls.end());
    firstFocus_ = controls.size() > 0 ? *controls.begin() : nullptr;
}

void TCalculatorDialog::setVisible(bool visible) {
    // Before anything is shown or laid out, so the window appears as if built in one go.
    if (visible && !built_) {
        built_ = true;
        FinishBuilding();
    }
    QDialog::setVisible(visible);
}

void TCalculatorDialog::FinishBuilding() {
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) label->adjustSize();
    // setTabOrder takes a list together with its edit part, which FinishControls makes.
    FinishControls();
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    GiveEdges();
}

void TCalculatorDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // A scheme switched while the program runs reaches the controls' edges too.
    if (event->type() == QEvent::PaletteChange) GiveEdges();
}

// Every control but the labels has an edge that must show where it is and where a click lands.
void TCalculatorDialog::GiveEdges() {
    const QPalette edges = EdgePalette(palette());
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(control) == nullptr) control->setPalette(edges);
    }
}

void TCalculatorDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only a show after a close is an opening. Minimising and restoring bring shows of their own:
    // the platform's, and with Qt 6.8 non-spontaneous ones too.
    if (!closed_) return;
    closed_ = false;
    FormShow();
    QWidget *focus = lastFocus_;
    // A control that the opening hid (the undo button) cannot keep the focus.
    if (!shownBefore_ || focus == nullptr || focus->isHidden()) focus = firstFocus_;
    if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
    if (!shownBefore_) CentreOnScreen(this);
    shownBefore_ = true;
}

void TCalculatorDialog::hideEvent(QHideEvent *event) {
    // Minimising hides the window spontaneously; closing it does not.
    if (!event->spontaneous()) {
        lastFocus_ = focusWidget();
        closed_ = true;
    }
    QDialog::hideEvent(event);
}

void TCalculatorDialog::keyPressEvent(QKeyEvent *event) {
    // Without a cancel button Escape does not close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // The buttons are not auto-default, so that Enter in a field does nothing; Enter on a
    // focused button still presses it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (button != nullptr && button->isVisible() && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

}  // namespace brusvol::ui
