// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

#include <QApplication>
#include <QTranslator>

#include "Controls.h"
#include "DecimalSeparator.h"
#include "Pictures.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "version.h"

namespace brusvol::ui {

std::unique_ptr<TForm1> StartUp() {
    // Also the windows' X11 class, which the desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral(BRUSVOL_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRUSVOL_VERSION));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRUSVOL_APP_ID));
#ifdef Q_OS_WIN
    // The themed buttons' wide margins cut the captions that fill the fixed button sizes, such as
    // "Отменить последний расчет"; the classic style's narrow ones keep them whole.
    QApplication::setStyle(QStringLiteral("windows"));
#endif
    // Qt's own windows too, the message boxes and the fields' context menus, take the form font:
    // the system's menu and message fonts (a serif face under Wine) do not match the windows.
    QApplication::setFont(FormFont());
    ReadUserDecimalSeparator();
    auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    // The whole interface is Russian, so Qt's own texts (the fields' context menus) are too,
    // whatever the user's locale.
    auto *qtTexts = new QTranslator(Form1);
    if (qtTexts->load(QStringLiteral(":/translations/qtbase_ru.qm")))
        QCoreApplication::installTranslator(qtTexts);
    WatchDecimalSeparator(Form1);
    KeypadTypesSeparator(Form1);
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
    // The icon once the main window's native window exists: creating a window hands X11 every
    // size of the icon twice over, a change of the application's icon once.
    Form1->winId();
    QApplication::setWindowIcon(ApplicationIcon());
    Form1->show();
    return mainWindow;
}

}  // namespace brusvol::ui
