// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: a bare main window with a one-item menu, ended at its
// first paint like the program's probe.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "first_paint.h"

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TExitAfterFirstPaint exitAfterFirstPaint;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Файл"));
    QObject::connect(menu->addAction(QStringLiteral("Выход")), &QAction::triggered, &window,
                     &QWidget::close);
    window.show();
    return application.exec();
}
