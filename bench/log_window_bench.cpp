// SPDX-License-Identifier: GPL-3.0-or-later
// The log window's list as it grows, driven offscreen through the real buttons: one calculation
// with 1,000 and with 100,000 lines in the list, one undo, and reopening the window, which empties
// the list. Each figure is a median in microseconds, of the wall clock and of the process's CPU
// time (which leaves out what other processes of a busy machine took), printed as JSON on stdout.
//
// Usage: brusvol_log_window_bench [large lines] [small lines] [rounds] [reopenings]

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "StartUp.h"
#include "Unit3.h"
#include "logic/numeric_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct TSamples {
    std::vector<double> wall, cpu;
};

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// A press counts until what it posted, the repaint among it, has been handled.
template <class Action>
void Measure(TSamples &samples, Action &&action) {
    const auto start = Clock::now();
    const double cpuStart = CpuMicroseconds();
    action();
    QCoreApplication::processEvents();
    samples.cpu.push_back(CpuMicroseconds() - cpuStart);
    samples.wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
}

void PrintMedians(const char *name, const TSamples &samples, const char *comma) {
    std::printf("  \"%s\": {\"wall_us\": %.3f, \"cpu_us\": %.3f}%s\n", name, Median(samples.wall),
                Median(samples.cpu), comma);
}

// One log window and its list.
struct TWindow {
    explicit TWindow(QWidget *form)
        : form(form),
          calculate(Child<QPushButton>("Button1")),
          undo(Child<QPushButton>("Button2")),
          memo(Child<QPlainTextEdit>("Memo1")) {}

    template <class Widget>
    Widget *Child(const char *name) const {
        auto *child = form->findChild<Widget *>(QString::fromLatin1(name));
        if (child == nullptr) qFatal("no child %s", name);
        return child;
    }

    void Press() const { QTest::mouseClick(calculate, Qt::LeftButton); }
    void Undo() const { QTest::mouseClick(undo, Qt::LeftButton); }

    int Lines() const { return memo->document()->isEmpty() ? 0 : memo->document()->blockCount(); }

    // Presses until the list holds lines lines; returns the seconds it took.
    double FillTo(int lines) const {
        const auto start = Clock::now();
        for (int n = Lines(); n < lines; ++n) {
            Press();
            if (n % 1000 == 0) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        Expect(lines);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    void Activate() const {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form)) qFatal("the window did not become active");
    }

    void Expect(int lines) const {
        if (Lines() != lines) qFatal("%d lines in the list, %d expected", Lines(), lines);
    }

    QWidget *form;
    QPushButton *calculate, *undo;
    QPlainTextEdit *memo;
};

int Argument(int argc, char **argv, int index, int fallback) {
    return argc > index ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int largeLines = Argument(argc, argv, 1, 100000);
    const int smallLines = Argument(argc, argv, 2, 1000);
    const int rounds = Argument(argc, argv, 3, 400);
    const int reopenings = Argument(argc, argv, 4, 5);

    const auto mainWindow = brusvol::ui::StartUp();
    brusvol::SetDecimalSeparator(',');
    // Two windows of the same kind, so that the small and the large list can take turns.
    const TWindow large(Form3);
    const TWindow small(new TForm3(mainWindow.get()));
    large.form->show();
    small.form->show();

    std::fprintf(stderr, "filling the lists through the button...\n");
    double fillSeconds = large.FillTo(largeLines);
    int filled = largeLines;
    small.FillTo(smallLines);

    // Press and undo leave each list as long as it was; the windows take turns, first one then
    // the other, so that a noisy moment of the machine falls on both.
    TSamples pressLarge, pressSmall, undoLarge, undoSmall;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isLarge = (round + turn) % 2 == 0;
            const TWindow &window = isLarge ? large : small;
            window.Activate();
            window.Press();  // unmeasured: brings the window's code and data back into the caches
            window.Undo();
            QCoreApplication::processEvents();
            Measure(isLarge ? pressLarge : pressSmall, [&] { window.Press(); });
            Measure(isLarge ? undoLarge : undoSmall, [&] { window.Undo(); });
        }
    }
    large.Expect(largeLines);
    small.Expect(smallLines);

    std::fprintf(stderr, "reopening the window...\n");
    TSamples reopen;
    for (int i = 0; i < reopenings; ++i) {
        if (i > 0) {
            fillSeconds += large.FillTo(largeLines);
            filled += largeLines;
        }
        Measure(reopen, [&] {
            large.form->hide();
            large.form->show();
        });
        large.Expect(0);
    }

    std::printf("{\n  \"large_lines\": %d,\n  \"small_lines\": %d,\n", largeLines, smallLines);
    std::printf("  \"rounds\": %d,\n  \"reopenings\": %d,\n", rounds, reopenings);
    std::printf("  \"fill_press_us\": %.3f,\n", fillSeconds * 1e6 / filled);
    PrintMedians("press_large", pressLarge, ",");
    PrintMedians("press_small", pressSmall, ",");
    PrintMedians("undo_large", undoLarge, ",");
    PrintMedians("undo_small", undoSmall, ",");
    PrintMedians("reopen_large", reopen, "");
    std::printf("}\n");
    return 0;
}
