// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace brusvol::ui {

namespace {

// What a screen reader finds of a TLinkLabel: a link named by its text that can be pressed.
class TLinkAccessible : public QAccessibleWidget {
  public:
    explicit TLinkAccessible(TLinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString own = QAccessibleWidget::text(t);  // not const: returned by move
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        return static_cast<const TLinkLabel *>(widget())->text();
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        if (actionName == pressAction())
            emit static_cast<TLinkLabel *>(widget())->Activated();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *LinkAccessible(const QString & /*className*/, QObject *object) {
    auto *link = qobject_cast<TLinkLabel *>(object);
    return link != nullptr ? new TLinkAccessible(link) : nullptr;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget *parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LinkAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Activated();
}

void TLinkLabel::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        emit Activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    // The focus frame shows where the keyboard is once it is used to move around; the link's
    // look stays as it is otherwise, also with the focus it has from the start.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

}  // namespace brusvol::ui
