// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StartUp.h"
#include "logic/numeric_text.h"

// The child that the windows' tables name; a missing one ends the test run at once.
template <class Widget>
Widget *Child(const QObject *parent, const char *name) {
    auto *child = parent->findChild<Widget *>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
}

// Closes the next window that opens modally once record has looked at it, and, on
// destruction, whatever it found and is still open. Opening a modal window blocks its caller, so
// a timer looks for it. record only records: checks come after the window is closed, so that a
// failing one cannot leave it open and block the test program.
class TModalCloser {
  public:
    explicit TModalCloser(std::function<void(QWidget *)> record) : record_(std::move(record)) {
        Live().push_back(this);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
        timer_.start();
    }
    TModalCloser(const TModalCloser &) = delete;
    TModalCloser &operator=(const TModalCloser &) = delete;
    ~TModalCloser() {
        timer_.stop();
        CloseFound();
        std::erase(Live(), this);
    }

    bool Seen() const { return seen_; }

    // Waits until a modal window has been found and closed; false when none opened in time.
    bool WaitClosed(int timeoutMs) {
        return QTest::qWaitFor(
            [this] { return seen_ && (found_.isNull() || !found_->isVisible()); }, timeoutMs);
    }

    // Whether a closer waits for this window or has it in hand; any other modal window is
    // unexpected, one that opens on top of a found window too.
    static bool Expects(const QWidget *modal) {
        return std::any_of(Live().begin(), Live().end(), [modal](const TModalCloser *closer) {
            return !closer->seen_ || closer->found_ == modal;
        });
    }

    // Closes a modal window as its user would: a message box with its OK button, a dialog
    // rejected, anything else hidden.
    static void Close(QWidget *modal) {
        QPointer<QWidget> window(modal);
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box != nullptr && box->button(QMessageBox::Ok) != nullptr) {
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
        if (!window.isNull() && window->isVisible()) window->hide();
    }

  private:
    void Poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        seen_ = true;
        found_ = modal;
        timer_.stop();
        if (record_) record_(modal);
        CloseFound();
    }

  private:
    void CloseFound() {
        if (!found_.isNull() && found_->isVisible()) Close(found_.data());
    }

    static std::vector<TModalCloser *> &Live() {
        static std::vector<TModalCloser *> live;
        return live;
    }

    std::function<void(QWidget *)> record_;
    QTimer timer_;
    bool seen_ = false;
    QPointer<QWidget> found_;
};

// How long a modal window may take to open after the call that asks for it.
constexpr int kModalTimeoutMs = 5000;

// Calls act, which opens a window modally while it runs or just after it returns; record sees
// that window, which is then closed. Returns whether a modal window opened and was closed.
inline bool CloseNextModal(const std::function<void()> &act,
                           const std::function<void(QWidget *)> &record = {}) {
    TModalCloser closer(record);
    act();
    return closer.WaitClosed(kModalTimeoutMs);
}

// Picks a menu item that opens a window, as a user or a screen reader does: the item returns at
// once and the window opens modally from the event loop. True when the window opened after the
// item returned and was closed once record had seen it.
inline bool PickFromMenu(QAction *item, const std::function<void(QWidget *)> &record) {
    TModalCloser closer(record);
    item->trigger();
    const bool openedInside = closer.Seen();  // the item waited for the window
    return closer.WaitClosed(kModalTimeoutMs) && !openedInside;
}

// What a message box showed before the test closed it with its OK button.
struct TBoxSeen {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QPoint centre;
    const QWidget *parent = nullptr;  // the window it stands over
};

// Calls act and records the message box that it opens; any other modal window is closed too,
// and leaves seen false.
inline TBoxSeen CloseNextBox(const std::function<void()> &act) {
    TBoxSeen seen;
    CloseNextModal(act, [&seen](QWidget *modal) {
        const auto *box = qobject_cast<const QMessageBox *>(modal);
        if (box == nullptr) return;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.centre = box->frameGeometry().center();
        seen.parent = box->parentWidget();
    });
    return seen;
}

// Makes a window test fail at once, instead of blocking or passing, when the windows report an
// internal error (a critical message of the program's own "brusvol" categories) or a modal window
// opens that no test asked for; such a window is closed. Create one in initTestCase, after Qt Test
// has installed its own message handler.
class TFailFast {
  public:
    TFailFast() {
        previous_ = qInstallMessageHandler(&TFailFast::Handle);
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [] { CloseUnexpectedModal(); });
        timer_.start();
    }
    TFailFast(const TFailFast &) = delete;
    TFailFast &operator=(const TFailFast &) = delete;
    ~TFailFast() { qInstallMessageHandler(previous_); }

  private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        previous_(type, context, text);
        // Only the program's own reports: Qt's platform code has critical messages of its own
        // that are no fault of the windows (Wine lacks some Windows calls).
        if (type == QtCriticalMsg && context.category != nullptr &&
            QByteArrayView(context.category).startsWith("brusvol"))
            QTest::qFail(qPrintable(QStringLiteral("critical message: ") + text),
                         context.file != nullptr ? context.file : __FILE__, context.line);
    }

    static void CloseUnexpectedModal() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || TModalCloser::Expects(modal)) return;
        const auto *box = qobject_cast<const QMessageBox *>(modal);
        const QString shown = modal->windowTitle() + QStringLiteral(": ") +
                              (box != nullptr ? box->text() : QString());
        QTest::qFail(qPrintable(QStringLiteral("unexpected modal window ") + shown), __FILE__,
                     __LINE__);
        TModalCloser::Close(modal);
    }

    static inline QtMessageHandler previous_ = nullptr;
    QTimer timer_;
};

// The program as a window test runs it: failing fast, started as its entry starts it, the comma
// as decimal separator. Make it in initTestCase, after Qt Test has installed its message handler.
class TStartedProgram {
  public:
    TStartedProgram()
        : mainWindow_(brusvol::ui::StartUp()), startUpSeparator_(brusvol::DecimalSeparator()) {
        brusvol::SetDecimalSeparator(',');
    }
    TForm1 *MainWindow() const { return mainWindow_.get(); }
    // The separator that start-up read from the user's settings, before the comma replaced it.
    char StartUpSeparator() const { return startUpSeparator_; }

  private:
    TFailFast failFast_;  // first made, last gone: the windows close while it still watches
    std::unique_ptr<TForm1> mainWindow_;
    char startUpSeparator_;
};

// The contrast of two colours as WCAG 2.1 reckons it, from their relative luminance: 1 to 21.
inline double Contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) +
               0.0722 * linear(qBlue(rgb));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
