// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

// Whether a key was pressed since the last mouse button, in any of the program's windows: a
// key pressed in a calculator window before it closed counts for the main window too.
class TKeyboardUse : public QObject {
  public:
    explicit TKeyboardUse(QObject *parent) : QObject(parent) {}

    bool InUse() const { return inUse_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress)
            Set(true);
        else if (event->type() == QEvent::MouseButtonPress)
            Set(false);
        return QObject::eventFilter(watched, event);
    }

  private:
    void Set(bool inUse) {
        if (inUse == inUse_) return;
        inUse_ = inUse;
        if (auto *link = qobject_cast<TLinkLabel *>(QApplication::focusWidget())) link->update();
    }

    bool inUse_ = false;
};

const TKeyboardUse &KeyboardUse() {
    static auto *const watch = [] {
        auto *use = new TKeyboardUse(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(use);
        return use;
    }();
    return *watch;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget *parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LinkAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    KeyboardUse();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Room for the focus mark around the text, clear of its letters.
    setMargin(kMarkWidth + 1);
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
    // The focus mark shows where the keyboard is while the keyboard is in use; the link's look
    // stays as it is otherwise, also with the focus it has from the start. It is drawn in the
    // text's own colour, which stands out from the picture behind the link.
    if (!hasFocus() || !KeyboardUse().InUse()) return;
    QPainter painter(this);
    const QColor mark = palette().color(foregroundRole());
    const int w = width(), h = height();
    painter.fillRect(0, 0, w, kMarkWidth, mark);
    painter.fillRect(0, h - kMarkWidth, w, kMarkWidth, mark);
    painter.fillRect(0, 0, kMarkWidth, h, mark);
    painter.fillRect(w - kMarkWidth, 0, kMarkWidth, h, mark);
}

}  // namespace brusvol::ui
