// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalSeparator.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QObject>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cwchar>
#endif

#include "logic/numeric_text.h"

namespace brusvol::ui {

char SeparatorOf(const QString &setting) {
    if (setting.size() == 1 && setting.front().unicode() < 0x80)
        return static_cast<char>(setting.front().unicode());
    return '.';
}

void ReadUserDecimalSeparator() {
#ifdef Q_OS_WIN
    // Qt keeps the system locale it read at start-up; the user's setting is read afresh.
    wchar_t setting[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, setting, 8);
    SetDecimalSeparator(SeparatorOf(QString::fromWCharArray(setting, length > 0 ? length - 1 : 0)));
#else
    SetDecimalSeparator(SeparatorOf(QLocale::system().decimalPoint()));
#endif
}

namespace {

class TSeparatorWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit TSeparatorWatch(QObject *owner) : QObject(owner) {
        QCoreApplication::instance()->installEventFilter(this);
#ifdef Q_OS_WIN
        // Qt 6.4 turns no change of the Windows regional settings into a LocaleChange event.
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::LocaleChange) ReadUserDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray & /*eventType*/, [[maybe_unused]] void *message,
                           qintptr * /*result*/) override {
#ifdef Q_OS_WIN
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
            std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            ReadUserDecimalSeparator();
#endif
        return false;
    }
};

// Under X11 the keypad's key types "." whatever the keyboard layout; a field filter that keeps
// only the comma would drop it, so that 2,5 keyed on the keypad became 25.
class TKeypadSeparator : public QObject {
  public:
    explicit TKeypadSeparator(QObject *owner) : QObject(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const QString separator(QChar::fromLatin1(DecimalSeparator()));
        const bool decimalKey = key->text() == u"." || key->text() == u",";
        if (!key->modifiers().testFlag(Qt::KeypadModifier) || !decimalKey ||
            key->text() == separator)
            return false;
        // The rewritten event passes this filter unchanged and goes its usual way; the
        // original stops here.
        QKeyEvent typed(key->type(), Qt::Key(separator.front().unicode()), key->modifiers(),
                        key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(),
                        separator, key->isAutoRepeat(), key->count(), key->device());
        QCoreApplication::sendEvent(watched, &typed);
        event->accept();
        return true;
    }
};

}  // namespace

void WatchDecimalSeparator(QObject *owner) { new TSeparatorWatch(owner); }

void KeypadTypesSeparator(QObject *owner) { new TKeypadSeparator(owner); }

}  // namespace brusvol::ui
