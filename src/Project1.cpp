// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "StartUp.h"

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const auto mainWindow = brusvol::ui::StartUp();
    return application.exec();
}
