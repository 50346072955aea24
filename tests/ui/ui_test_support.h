#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

// The child that the windows' tables name; a missing one ends the test run at once.
template <class Widget>
Widget *Child(const QObject *parent, const char *name) {
    auto *child = parent->findChild<Widget *>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
}

// Calls act on the next window that opens modally. Opening it blocks the caller, so a timer
// looks for it.
class TNextModal {
  public:
    explicit TNextModal(std::function<void(QWidget *)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || seen_) return;
            seen_ = true;
            timer_.stop();
            act_(modal);
        });
        timer_.start();
    }
    bool Seen() const { return seen_; }

  private:
    std::function<void(QWidget *)> act_;
    QTimer timer_;
    bool seen_ = false;
};

// Picks a menu item that opens a window, as a user or a screen reader does: the item returns at
// once and the window opens modally from the event loop. True when modal has seen the window
// after the item returned; by then modal's act has closed it again.
inline bool PickFromMenu(QAction *item, const TNextModal &modal) {
    item->trigger();
    if (modal.Seen()) return false;  // the item waited for the window
    return QTest::qWaitFor([&] { return modal.Seen(); });
}

// What a message box showed before the test closed it with its OK button.
struct TBoxSeen {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QPoint centre;
};

// Records and closes the next message box that opens modally.
inline TNextModal CloseNextBox(TBoxSeen &seen) {
    return TNextModal([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box == nullptr) return;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.centre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
}

// Types keys as a user would; '\b' stands for Backspace.
inline void Type(QWidget *widget, const QString &keys) {
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClicks(widget, QString(key));
    }
}

// Replaces an edit's whole text by typing over it.
inline void TypeOver(QLineEdit *edit, const QString &keys) {
    edit->selectAll();
    if (keys.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        Type(edit, keys);
}

// Picks an item of a list by typing its text over the whole text, as a user would.
inline void Choose(QComboBox *combo, const QString &item) {
    combo->lineEdit()->selectAll();
    Type(combo, item);
}

// The controls that Tab visits from the focused one, once round: the name of each control that
// holds the focus, the starting one first and, after the last press, the control Tab wrapped to.
// The inner edit of a list stands for its list.
inline QStringList TabRound(int presses) {
    const auto focusedName = [] {
        const QWidget *focus = QApplication::focusWidget();
        if (focus == nullptr) return QString();
        if (auto *combo = qobject_cast<const QComboBox *>(focus->parentWidget()))
            return combo->objectName();
        return focus->objectName();
    };
    QStringList visited{focusedName()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedName();
    }
    return visited;
}
