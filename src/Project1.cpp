// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "PlatformArguments.h"
#include "StartUp.h"

int main(int argc, char *argv[]) {
    brusvol::ui::TPlatformArguments arguments(argc, argv);
    QApplication application(arguments.Count(), arguments.Values());
    const auto mainWindow = brusvol::ui::StartUp();
    return application.exec();
}
