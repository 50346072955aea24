// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in light, dark and high-contrast schemes: the log window's blue title and navy
// arrows, which the layout colours by hand, and every other text stand out from what lies behind
// them, measured from the drawn pixels; on the light default the layout's own colours are drawn
// unchanged. Each palette is set while the window is open, as when the scheme is switched while
// the program runs. On Windows the program can also be started under the system's dark mode or a
// contrast theme's colours (BRUSVOL_TEST_SCHEME=dark or contrast), which the row "as started"
// then checks.
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "PlatformArguments.h"
#include "Unit2.h"
#include "Unit3.h"
#include "colour_schemes.h"
#include "ui_test_support.h"

namespace {

constexpr double kTextContrast = 4.5;  // WCAG 2.1's least for text
constexpr double kMarkContrast = 3;    // and for a picture that carries meaning

// The scheme the program was started under: "light" unless the test's environment says.
QString StartedScheme() {
    const QString scheme = qEnvironmentVariable("BRUSVOL_TEST_SCHEME");
    return scheme.isEmpty() ? QStringLiteral("light") : scheme;
}

// How the hand-coloured marks must look: the layout's own colours, the same hues made lighter,
// or the palette's own text colours.
enum class TExpected { Layout, Lighter, PaletteText };

// The rows of the tests: a palette set while the window is open, or the one the program started
// with (a null palette); buttons with a palette of their own, as a theme may give them; how the
// title and how the arrows must look.
void AddSchemeRows() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QPalette>("buttons");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("arrows");
    const std::map<QString, TExpected> started{
        {QStringLiteral("light"), TExpected::Layout},
        {QStringLiteral("dark"), TExpected::Lighter},
        {QStringLiteral("contrast"), TExpected::PaletteText}};
    const auto row = [](const char *name, bool set, const QPalette &palette, TExpected expected) {
        QTest::newRow(name) << set << palette << QPalette() << int(expected) << int(expected);
    };
    row("as started", false, QPalette(), started.at(StartedScheme()));
    row("qt6ct darker", true, DarkerPalette(), TExpected::Lighter);
    row("Windows dark", true, WindowsDarkPalette(), TExpected::Lighter);
    row("high contrast black", true, ContrastPalette(Qt::black, Qt::white), TExpected::PaletteText);
    row("high contrast white", true, ContrastPalette(Qt::white, Qt::black), TExpected::PaletteText);
    row("two colours", true, TwoColourPalette(Qt::black, Qt::white), TExpected::PaletteText);
    QTest::newRow("dark buttons in a light window")
        << true << QApplication::style()->standardPalette() << WindowsDarkPalette()
        << int(TExpected::Layout) << int(TExpected::Lighter);
}

// The ink most unlike what lies behind it, and their contrast.
struct TInk {
    double contrast = 0;
    QColor colour, ground;
};

QImage Drawn(QWidget *window, const QRect &place) {
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

// What a control draws of its own, its text or its picture, against what lies behind it: its
// place in the window drawn as shown and with the text or picture taken away; of the pixels that
// differ, the one most unlike its bare self.
TInk InkOf(QWidget *control) {
    QWidget *window = control->window();
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const QImage shown = Drawn(window, place);
    auto *label = qobject_cast<QLabel *>(control);
    auto *tool = qobject_cast<QToolButton *>(control);
    auto *button = qobject_cast<QAbstractButton *>(control);
    const QString text = label != nullptr ? label->text() : button->text();
    const QIcon icon = button != nullptr ? button->icon() : QIcon();
    if (label != nullptr) label->setText(QString());
    if (tool != nullptr) tool->setIcon(QIcon());
    if (button != nullptr && tool == nullptr) button->setText(QString());
    const QImage bare = Drawn(window, place);
    if (label != nullptr) label->setText(text);
    if (tool != nullptr) tool->setIcon(icon);
    if (button != nullptr && tool == nullptr) button->setText(text);
    TInk ink;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const double contrast = Contrast(shown.pixel(x, y), bare.pixel(x, y));
            if (contrast > ink.contrast) ink = {contrast, shown.pixel(x, y), bare.pixel(x, y)};
        }
    }
    return ink;
}

QWidget *ShownTip() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) return window;
    }
    return nullptr;
}

// A window of Qt's own, drawn whole: its ground is its commonest pixel.
TInk InkOnCommonest(const QImage &image) {
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) ++counts[drawn.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        if (count > most) std::tie(ground, most) = std::tie(colour, count);
    }
    TInk ink;
    for (const auto &[colour, count] : counts) {
        if (Contrast(colour, ground) > ink.contrast)
            ink = {Contrast(colour, ground), colour, ground};
    }
    return ink;
}

// Light text on a dark ground.
bool Dark(const QPalette &palette) {
    const QRgb black = qRgb(0, 0, 0);
    return Contrast(palette.color(QPalette::Window).rgb(), black) <
           Contrast(palette.color(QPalette::WindowText).rgb(), black);
}

#ifdef Q_OS_WIN
// Tells every window that the colour settings changed, as Windows does when its mode is switched.
void AnnounceColourSetChange() {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
}
#endif

QByteArray Described(const QString &what, const TInk &ink) {
    return (what + QStringLiteral(": %1 in %2 on %3")
                       .arg(ink.contrast, 0, 'f', 2)
                       .arg(ink.colour.name(), ink.ground.name()))
        .toUtf8();
}

// The window's controls that have an edge: all that it shows but the labels.
std::vector<QWidget *> EdgedControls(QWidget *window) {
    std::vector<QWidget *> controls;
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(control) == nullptr && control->isVisible())
            controls.push_back(control);
    }
    return controls;
}

// A control's edge against the window's ground, from the drawn pixels: across the middle of each
// side, from a pixel outside it to two inside, the pixel most unlike the window drawn without its
// controls; the least of the four sides.
TInk EdgeOf(QWidget *control) {
    QWidget *window = control->window();
    const QImage shown = Drawn(window, window->rect());
    QImage ground(shown.size(), QImage::Format_RGB32);
    window->render(&ground, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const QPoint middle = place.center();
    const std::array<std::pair<QPoint, QPoint>, 4> sides{{
        {QPoint(place.left() - 1, middle.y()), QPoint(1, 0)},
        {QPoint(place.right() + 1, middle.y()), QPoint(-1, 0)},
        {QPoint(middle.x(), place.top() - 1), QPoint(0, 1)},
        {QPoint(middle.x(), place.bottom() + 1), QPoint(0, -1)},
    }};
    TInk least{22, {}, {}};  // above any contrast, so that the first side replaces it
    for (const auto &[outside, inward] : sides) {
        TInk side;
        for (int step = 0; step < 4; ++step) {
            const QPoint at = outside + inward * step;
            const double contrast = Contrast(shown.pixel(at), ground.pixel(at));
            if (contrast > side.contrast) side = {contrast, shown.pixel(at), ground.pixel(at)};
        }
        if (side.contrast < least.contrast) least = side;
    }
    return least;
}

}  // namespace

class TColourSchemesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        program_ = std::make_unique<TStartedProgram>();
        started_ = QApplication::palette();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        qInfo("started %s: window %s, button %s, text %s", qPrintable(StartedScheme()),
              qPrintable(started_.color(QPalette::Window).name()),
              qPrintable(started_.color(QPalette::Button).name()),
              qPrintable(started_.color(QPalette::WindowText).name()));
        // Under the system's dark mode Qt must have made the palette dark: the windows follow it.
        if (StartedScheme() == u"dark") {
            QVERIFY2(Dark(started_), "Qt did not follow the system's dark mode");
        }
    }

    void init() {
        // The window is open when the scheme changes, and a calculation shows the undo button.
        Form3->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QTest::mouseClick(Child<QPushButton>(Form3, "Button1"), Qt::LeftButton);
    }

    void cleanup() {
        for (QAbstractButton *button : Form3->findChildren<QAbstractButton *>())
            button->setPalette(QPalette());
        QApplication::setPalette(started_);
        Form3->close();
    }

    // The title and each arrow stand out from their ground; on the light default they keep the
    // layout's blue and navy exactly, on a dark palette they are lighter of the same hue, under
    // high contrast the palette's text. So do the window's other texts, the undo button's too.
    void logWindowStandsOut_data() { AddSchemeRows(); }
    void logWindowStandsOut() {
        SetRowsPalette();
        QFETCH(int, expected);
        QFETCH(int, arrows);
        CheckHandColouredMarks(TExpected(expected), TExpected(arrows));
        if (QTest::currentTestFailed()) return;
        // The title keeps its colour while another window is the active one. (Waiting for the
        // main window's own activation would not do: it counts as active while its dialog is.)
        Form1->activateWindow();
        QTRY_VERIFY(!Form3->isActiveWindow());
        CheckHandColouredMarks(TExpected(expected), TExpected(arrows));
        if (QTest::currentTestFailed()) return;
        for (QLabel *label : Form3->findChildren<QLabel *>()) {
            const TInk ink = InkOf(label);
            QVERIFY2(ink.contrast >= kTextContrast, Described(label->objectName(), ink));
        }
        for (QPushButton *button : Form3->findChildren<QPushButton *>()) {
            if (button->text().isEmpty() || button->isHidden()) continue;
            const TInk ink = InkOf(button);
            QVERIFY2(ink.contrast >= kTextContrast, Described(button->objectName(), ink));
        }
    }

    // Qt's own windows and the main window's menu take the palette as it is: an error box, the
    // total's tooltip, the menu bar.
    void qtsOwnWindowsStandOut_data() { AddSchemeRows(); }
    void qtsOwnWindowsStandOut() {
        SetRowsPalette();
        auto *count = Child<QLineEdit>(Form3, "Edit1");
        TypeOver(count, QString());
        TInk box;
        const bool closed = CloseNextModal(
            [] { QTest::mouseClick(Child<QPushButton>(Form3, "Button1"), Qt::LeftButton); },
            [&box](QWidget *modal) {
                auto *text = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                if (text != nullptr) box = InkOf(text);
            });
        TypeOver(count, QStringLiteral("1"));
        QVERIFY(closed);
        QVERIFY2(box.contrast >= kTextContrast, Described("message box", box));

        auto *total = Child<QLabel>(Form3, "Label5");
        QToolTip::showText(total->mapToGlobal(QPoint(0, 0)), QStringLiteral("0,072"), total);
        QTRY_VERIFY(ShownTip() != nullptr);
        const TInk tipInk = InkOnCommonest(ShownTip()->grab().toImage());
        QToolTip::hideText();
        QVERIFY2(tipInk.contrast >= kTextContrast, Described("tooltip", tipInk));

        // The main window active, as it is when its menu is used: Qt on Windows greys an inactive
        // window's menu bar.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QMenuBar *bar = Form1->menuBar();
        const TInk menu = InkOnCommonest(bar->grab().toImage());
        QVERIFY2(menu.contrast >= kTextContrast, Described("menu bar", menu));
        // One ground from end to end: behind the items and beyond the last of them.
        const QImage drawn = bar->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        const int middle = drawn.height() / 2;
        const QRgb items = drawn.pixel(
            int((bar->actionGeometry(bar->actions().constFirst()).left() + 1) * ratio), middle);
        QCOMPARE(QColor(drawn.pixel(int((bar->width() - 2) * ratio), middle)), QColor(items));
    }

    // Every control of the log and the board windows shows where it is: under high contrast its
    // edge stands out from the window's ground; in other schemes it is drawn just as the window's
    // palette draws it, the style's own look.
    void controlsShowTheirEdges_data() { AddSchemeRows(); }
    void controlsShowTheirEdges() {
        QFETCH(QPalette, buttons);
        if (buttons.resolveMask() != 0) QSKIP("the buttons' palette is the test's own");
        SetRowsPalette();
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        // And a window first shown in the scheme, as when the program starts in it.
        TForm2 fresh(Form1);
        fresh.setWindowTitle(QStringLiteral("new"));
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QFETCH(int, expected);
        for (QWidget *window : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form2),
                                static_cast<QWidget *>(&fresh)}) {
            // A focused control's edge is the focus mark.
            if (window->focusWidget() != nullptr) window->focusWidget()->clearFocus();
            for (QWidget *control : EdgedControls(window)) {
                const QString name = window->windowTitle() + u'.' + control->objectName();
                if (TExpected(expected) == TExpected::PaletteText) {
                    const TInk edge = EdgeOf(control);
                    qInfo("%s", Described(name + QStringLiteral(" edge"), edge).constData());
                    QVERIFY2(edge.contrast >= kMarkContrast, Described(name, edge));
                    continue;
                }
                const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
                const QImage shown = Drawn(window, place);
                const QPalette own = control->palette();
                control->setPalette(window->palette());
                const QImage plain = Drawn(window, place);
                control->setPalette(own);
                QVERIFY2(shown == plain, qPrintable(name));
            }
        }
        Form2->close();
    }

#ifdef Q_OS_WIN
    // Windows switched to dark mode and back while the window is open, as its settings announce
    // it: Qt's new palette reaches the window at once.
    void switchingToDarkModeAndBackRecolours() {
        if (StartedScheme() != u"light") QSKIP("started in a scheme of its own");
        {
            const TSystemScheme dark(QStringLiteral("dark"));
            AnnounceColourSetChange();
            QVERIFY(QTest::qWaitFor([] { return Dark(Form3->palette()); }));
            CheckHandColouredMarks(TExpected::Lighter, TExpected::Lighter);
        }
        // Back to light even after a failed check, which QTRY_ macros would not wait for.
        AnnounceColourSetChange();
        QVERIFY(QTest::qWaitFor([] { return !Dark(Form3->palette()); }));
        CheckHandColouredMarks(TExpected::Layout, TExpected::Layout);
    }
#endif

  private:
    // The row's palette, set while the window is open.
    static void SetRowsPalette() {
        QFETCH(bool, set);
        QFETCH(QPalette, palette);
        QFETCH(QPalette, buttons);
        if (set) QApplication::setPalette(palette);
        // The windows take a new palette from the event loop, as when the system's scheme changes.
        QCoreApplication::processEvents();
        if (buttons.resolveMask() == 0) return;
        for (QAbstractButton *button : Form3->findChildren<QAbstractButton *>())
            button->setPalette(buttons);
        QCoreApplication::processEvents();
    }

    // The title and each arrow stand out from their ground, in the colours expected.
    static void CheckHandColouredMarks(TExpected expected, TExpected arrows) {
        const QPalette palette = Form3->palette();
        const TInk title = InkOf(Child<QLabel>(Form3, "Label7"));
        QVERIFY2(title.contrast >= kTextContrast, Described("Label7", title));
        qInfo("%s", Described("Label7", title).constData());
        for (const char *name : {"SpeedButton1", "SpeedButton2"}) {
            auto *button = Child<QToolButton>(Form3, name);
            const TInk arrow = InkOf(button);
            QVERIFY2(arrow.contrast >= kMarkContrast, Described(name, arrow));
            qInfo("%s", Described(name, arrow).constData());
            switch (arrows) {
                case TExpected::Layout:
                    QCOMPARE(arrow.colour, QColor(0, 0, 128));
                    break;
                case TExpected::Lighter:
                    QVERIFY2(arrow.colour.hue() == 240, Described(name, arrow));
                    break;
                case TExpected::PaletteText:
                    QCOMPARE(arrow.colour, button->palette().color(QPalette::ButtonText));
                    break;
            }
        }
        switch (expected) {
            case TExpected::Layout:
                QCOMPARE(title.colour, QColor(0, 0, 255));
                break;
            case TExpected::Lighter:
                QCOMPARE(title.colour.hue(), 240);
                break;
            case TExpected::PaletteText:
                QCOMPARE(title.colour, palette.color(QPalette::WindowText));
                break;
        }
    }

    std::unique_ptr<TStartedProgram> program_;
    QPalette started_;
};

// The program's own command line, darkmode=2 included where the program's entry adds it, and
// on Windows the system's scheme set for the start.
int main(int argc, char *argv[]) {
#ifdef Q_OS_WIN
    const TSystemScheme scheme(StartedScheme());
#endif
    brusvol::ui::TPlatformArguments arguments(argc, argv);
    QApplication application(arguments.Count(), arguments.Values());
    QTEST_SET_MAIN_SOURCE_PATH
    TColourSchemesTest test;
    return QTest::qExec(&test, arguments.Count(), arguments.Values());
}

#include "colour_schemes_test.moc"
