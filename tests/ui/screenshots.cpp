// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pictures of the windows, after a few calculations, into the folder named on the
// command line (docs/screenshots by default). Runs offscreen: QT_QPA_PLATFORM=offscreen.
// With --scale N first, the windows are drawn at N times their size, as on a screen of that
// display scale, and only the main window and the ISO window are written.
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"

namespace {

struct TLogInput {
    const char *length, *diameter, *count;
};

void CalculateLogs(QWidget *form, std::initializer_list<TLogInput> inputs) {
    form->show();
    for (const auto &input : inputs) {
        Choose(Child<QComboBox>(form, "ComboBox1"), QString::fromUtf8(input.length));
        Choose(Child<QComboBox>(form, "ComboBox2"), QString::fromUtf8(input.diameter));
        TypeOver(Child<QLineEdit>(form, "Edit1"), QString::fromUtf8(input.count));
        QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
    }
}

struct TBoardInput {
    const char *width, *height, *length, *count;
};

void CalculateBoards(std::initializer_list<TBoardInput> inputs) {
    Form2->show();
    for (const auto &input : inputs) {
        TypeOver(Child<QLineEdit>(Form2, "Edit1"), QString::fromUtf8(input.width));
        TypeOver(Child<QLineEdit>(Form2, "Edit2"), QString::fromUtf8(input.height));
        TypeOver(Child<QLineEdit>(Form2, "Edit3"), QString::fromUtf8(input.length));
        TypeOver(Child<QLineEdit>(Form2, "Edit4"), QString::fromUtf8(input.count));
        QTest::mouseClick(Child<QPushButton>(Form2, "Button1"), Qt::LeftButton);
    }
}

bool Save(QWidget *window, const QDir &folder, const char *name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char *argv[]) {
    std::vector<QString> arguments(argv + 1, argv + argc);
    QString scale;
    if (arguments.size() >= 2 && arguments[0] == u"--scale") {
        scale = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
        // Read by Qt when the application starts.
        qputenv("QT_SCALE_FACTOR", scale.toLatin1());
    }
    QApplication application(argc, argv);
    const QDir folder(!arguments.empty() ? arguments[0] : QStringLiteral("docs/screenshots"));
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    const auto mainWindow = brusvol::ui::StartUp();
    brusvol::SetDecimalSeparator(',');
    if (!QTest::qWaitForWindowExposed(Form1)) return 1;

    bool saved = Save(Form1, folder, "main-window.png");
    CalculateLogs(Form3, {{"3,5", "20", "4"}, {"4", "24", "10"}, {"6", "32", "3"}});
    saved = Save(Form3, folder, "iso-window.png") && saved;
    if (!scale.isEmpty()) return saved ? 0 : 1;
    CalculateLogs(Form4, {{"6", "50", "1"}, {"5", "28", "12"}});
    saved = Save(Form4, folder, "gost-window.png") && saved;
    CalculateBoards(
        {{"10", "5", "600", "2"}, {"2,5", "10", "400", "3"}, {"25", "12,5", "100", "1"}});
    saved = Save(Form2, folder, "board-window.png") && saved;
    return saved ? 0 : 1;
}
