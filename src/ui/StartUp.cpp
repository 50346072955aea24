#include "StartUp.h"

#include <QApplication>

#include "DecimalSeparator.h"
#include "Pictures.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "version.h"

namespace brusvol::ui {

std::unique_ptr<TForm1> StartUp() {
    QCoreApplication::setApplicationName(QStringLiteral("Brusvol"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRUSVOL_VERSION));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRUSVOL_APP_ID));
    QApplication::setWindowIcon(ApplicationIcon());
#ifdef Q_OS_WIN
    // The themed buttons' wide margins cut the captions that fill the fixed button sizes, such as
    // "Отменить последний расчет"; the classic style's narrow ones keep them whole.
    QApplication::setStyle(QStringLiteral("windows"));
#endif
    ReadUserDecimalSeparator();
    auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    WatchDecimalSeparator(Form1);
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
    Form1->show();
    return mainWindow;
}

}  // namespace brusvol::ui
