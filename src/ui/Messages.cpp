// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QShowEvent>

#include "Controls.h"
#include "logic/numeric_text.h"

namespace brusvol::ui {
namespace {

// The program's own reports, told apart from what Qt's platform code logs (under Wine, say). A
// function of ours rather than Q_LOGGING_CATEGORY, whose name clang-tidy 19 holds to our naming.
const QLoggingCategory &InternalErrors() {
    static const QLoggingCategory category("brusvol.internal");
    return category;
}

// QMessageBox sizes itself when shown, so it can be centred only then.
class TScreenCentredBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

}  // namespace

void ShowFailure(const CalculationError &failure) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromStdString(ErrorBoxText(failure.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowInternalError(const char *what) {
    qCCritical(InternalErrors, "Internal error: %s", what);
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QStringLiteral("В программе произошла внутренняя ошибка: ") +
                        QString::fromStdString(ErrorBoxText(what)),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void ShowInformation(const QString &text) {
    TScreenCentredBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                          QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace brusvol::ui
