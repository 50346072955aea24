// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Ends a start-up probe once its main window has painted for the first time. The exit is queued,
// so the rest of that paint (the other widgets, the flush to the backing store) still happens, and
// immediate: tearing the windows down is no part of starting up. Watches the whole application
// from before the window exists, so no paint can slip past.
class TExitAfterFirstPaint : public QObject {
  public:
    TExitAfterFirstPaint() {
        QCoreApplication::instance()->installEventFilter(this);
        // A window that never paints must fail the measurement, not hang it; under callgrind a
        // start-up takes some fifty times as long.
        QTimer::singleShot(60000, this, [] {
            std::fputs("no paint of a main window within 60 s\n", stderr);
            QCoreApplication::exit(2);
        });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!painted_ && event->type() == QEvent::Paint) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget != nullptr &&
                qobject_cast<const QMainWindow *>(widget->window()) != nullptr) {
                painted_ = true;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { std::_Exit(0); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};
