// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up up to the main window's first paint: what Project1.cpp runs, ended there.
#include <QApplication>

#include "StartUp.h"
#include "first_paint.h"

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TExitAfterFirstPaint exitAfterFirstPaint;
    const auto mainWindow = brusvol::ui::StartUp();
    return application.exec();
}
