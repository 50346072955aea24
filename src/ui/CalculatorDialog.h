#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <initializer_list>

namespace brusvol::ui {

// What the calculator windows share: a fixed client size, the form font, no default or cancel
// button, centred the first time it is shown and where it was after that, the keyboard focus
// first on the first control of the tab order and later where it was when the window closed.
// FormShow runs each time the window is shown, before it appears.
class TCalculatorDialog : public QDialog {
    Q_OBJECT

  public:
    TCalculatorDialog(QWidget *parent, const QString &caption, QSize clientSize,
                      Qt::WindowFlags flags);

  protected:
    virtual void FormShow() = 0;

    // Chains the controls in this tab order; the first has the focus at the first opening.
    void SetTabOrder(std::initializer_list<QWidget *> controls);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    bool shownBefore_ = false;
    QWidget *firstFocus_ = nullptr;
    QPointer<QWidget> lastFocus_;
};

}  // namespace brusvol::ui
