// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pictures of the windows, after a few calculations, into the folder named on the
// command line (docs/screenshots by default). Runs offscreen: QT_QPA_PLATFORM=offscreen.
// With --scale N first, the windows are drawn at N times their size, as on a screen of that
// display scale; with --scheme dark or contrast, in a dark or a high-contrast scheme (on Linux a
// palette as such a theme gives it, on Windows the system's dark mode or contrast colours, set
// for the run). With either, only the main window and the ISO window are written.
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "PlatformArguments.h"
#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "colour_schemes.h"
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

// The options before the folder: --scale N, --scheme NAME.
struct TOptions {
    QString scale, scheme, folder = QStringLiteral("docs/screenshots");
};

TOptions ReadOptions(int argc, char *argv[]) {
    TOptions options;
    std::vector<QString> arguments(argv + 1, argv + argc);
    auto next = arguments.begin();
    for (; next != arguments.end() && next + 1 != arguments.end(); next += 2) {
        if (*next == u"--scale")
            options.scale = *(next + 1);
        else if (*next == u"--scheme")
            options.scheme = *(next + 1);
        else
            break;
    }
    if (next != arguments.end()) options.folder = *next;
    return options;
}

// The scheme for the windows drawn on Linux, as a theme's palette; Windows sets its own.
void SetScheme(const QString &scheme) {
#ifndef Q_OS_WIN
    if (scheme == u"dark") QApplication::setPalette(DarkerPalette());
    if (scheme == u"contrast") QApplication::setPalette(ContrastPalette(Qt::black, Qt::white));
    QCoreApplication::processEvents();
#else
    Q_UNUSED(scheme)
#endif
}

}  // namespace

int main(int argc, char *argv[]) {
    const TOptions options = ReadOptions(argc, argv);
    // Read by Qt when the application starts.
    if (!options.scale.isEmpty()) qputenv("QT_SCALE_FACTOR", options.scale.toLatin1());
#ifdef Q_OS_WIN
    const TSystemScheme scheme(options.scheme);
#endif
    brusvol::ui::TPlatformArguments platform(argc, argv);
    QApplication application(platform.Count(), platform.Values());
    const QDir folder(options.folder);
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    const auto mainWindow = brusvol::ui::StartUp();
    brusvol::SetDecimalSeparator(',');
    SetScheme(options.scheme);
    if (!QTest::qWaitForWindowExposed(Form1)) return 1;

    bool saved = Save(Form1, folder, "main-window.png");
    CalculateLogs(Form3, {{"3,5", "20", "4"}, {"4", "24", "10"}, {"6", "32", "3"}});
    saved = Save(Form3, folder, "iso-window.png") && saved;
    if (!options.scale.isEmpty() || !options.scheme.isEmpty()) return saved ? 0 : 1;
    CalculateLogs(Form4, {{"6", "50", "1"}, {"5", "28", "12"}});
    saved = Save(Form4, folder, "gost-window.png") && saved;
    CalculateBoards(
        {{"10", "5", "600", "2"}, {"2,5", "10", "400", "3"}, {"25", "12,5", "100", "1"}});
    saved = Save(Form2, folder, "board-window.png") && saved;
    return saved ? 0 : 1;
}
