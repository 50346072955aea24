// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <initializer_list>
#include <vector>

namespace brusvol::ui {

// What the calculator windows share: a fixed client size, the form font, no default or cancel
// button, centred the first time it is shown and where it was after that, the keyboard focus
// first on the first control of the tab order and later where it was when the window closed.
// FormShow runs each time the window is shown, before it appears.
//
// Work that only a shown window needs waits for the first showing, which keeps it out of the
// program's start-up: sizing the labels to their texts, the lists' edit parts (FinishControls)
// and then the tab order, which follows the edit parts.
class TCalculatorDialog : public QDialog {
    Q_OBJECT

  public:
    TCalculatorDialog(QWidget *parent, const QString &caption, QSize clientSize,
                      Qt::WindowFlags flags);

    void setVisible(bool visible) override;

  protected:
    virtual void FormShow() = 0;
    // The controls' own work before the first showing; the tab order is chained after it.
    virtual void FinishControls() {}

    // The controls in this tab order, chained before the first showing; the first has the
    // focus at the first opening.
    void SetTabOrder(std::initializer_list<QWidget *> controls);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void FinishBuilding();
    void GiveEdges();

    bool built_ = false;
    bool shownBefore_ = false;
    bool closed_ = true;  // hidden by a close (or never shown): the next show is an opening
    std::vector<QWidget *> tabOrder_;
    QWidget *firstFocus_ = nullptr;
    QPointer<QWidget> lastFocus_;
};

}  // namespace brusvol::ui
