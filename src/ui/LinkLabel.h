// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QKeyEvent;

namespace brusvol::ui {

// A label that acts as a link: it takes the keyboard focus, Enter and Space open it as a left
// click does, and a screen reader finds a link with a press action. While it has the focus and
// the keyboard is in use it is framed in its text's colour.
class TLinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TLinkLabel(QWidget *parent);

  signals:
    void Activated();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    static constexpr int kMarkWidth = 1;  // the focus mark's, in pixels of the layout
};

}  // namespace brusvol::ui
