// SPDX-License-Identifier: GPL-3.0-or-later
// What depends on the display's scale, run once at each scale that CMake gives in
// QT_SCALE_FACTOR: the swirl drawn for the screen's pixels, the link's focus mark, the undo
// button's caption inside its focus frame.
#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Pictures.h"
#include "SwirlFormula.h"
#include "Unit3.h"
#include "Unit4.h"
#include "ui_test_support.h"

namespace {

// The main window active again, as a window manager makes it when a calculator window closes;
// the offscreen platform leaves that to the test.
void ActivateMainWindow() {
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1)) qFatal("the main window did not become active");
}

// The pixels of a widget as the screen shows them, one for each device pixel.
QImage Shown(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the region are of the colour.
int Marked(const QImage &image, const QRegion &region, QRgb colour) {
    int marked = 0;
    for (const QRect &part : region) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x)
                marked += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return marked;
}

// The same pixels as its window last put them on the screen: grab() paints the widget anew, and
// so cannot tell whether it was ever repainted.
QImage OnScreen(QWidget *widget) {
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TDisplayScaleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        program_ = std::make_unique<TStartedProgram>();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        scale_ = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                     ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                     : 1.0;
        QCOMPARE(Form1->devicePixelRatioF(), scale_);
    }

    // A pixel of the screen for each of the picture's, each coloured by the formula at its own
    // centre: not the picture of scale 1 enlarged.
    void swirlIsDrawnForTheScreensPixels() {
        const QImage shown = Shown(Child<QLabel>(Form1, "Image1"));
        QCOMPARE(shown.size(), QSize(std::lround(259 * scale_), std::lround(110 * scale_)));
        int wrong = 0;
        for (int row = 0; row < shown.height(); ++row) {
            const double y = 138 + (row + 0.5) / scale_ - 0.5;
            for (int column = 0; column < shown.width(); ++column) {
                const double x = 154 + (column + 0.5) / scale_ - 0.5;
                if (shown.pixel(column, row) != brusvol::ui::swirl::Pixel(x, y)) ++wrong;
            }
        }
        QCOMPARE(wrong, 0);
    }

    // The link shows a frame once a key is pressed, in a calculator window closed since or in
    // the main window, and not after a mouse click; the frame stands out from the picture.
    void linkShowsAFocusMarkWhileTheKeyboardIsUsed_data() {
        QTest::addColumn<bool>("inCalculatorWindow");
        QTest::newRow("key pressed in a calculator window, closed since") << true;
        QTest::newRow("key pressed in the main window") << false;
    }
    void linkShowsAFocusMarkWhileTheKeyboardIsUsed() {
        QFETCH(bool, inCalculatorWindow);
        auto *link = Child<QLabel>(Form1, "Label1");
        QWidget *client = Form1->centralWidget();
        // The frame's line, a layout pixel wide, along each edge of the link.
        const QRect frame(link->geometry().topLeft() * scale_, link->size() * scale_);
        const int line = std::lround(scale_);
        QRegion outline(frame);
        outline -= QRegion(frame.adjusted(line, line, -line, -line));
        const QRgb mark = link->palette().color(link->foregroundRole()).rgb();
        int pixels = 0;
        for (const QRect &part : outline) pixels += part.width() * part.height();
        QVERIFY(pixels > 0);
        // Qt 6.4's offscreen screen reads a scaled window's pixels at scale 1, so only there.
        const bool readScreen = scale_ == 1;

        ActivateMainWindow();
        QTest::mouseClick(Child<QLabel>(Form1, "Image1"), Qt::LeftButton, {}, QPoint(200, 20));
        link->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), link);
        const QImage unmarked = Shown(client);
        QCOMPARE(Marked(unmarked, outline, mark), 0);
        if (readScreen) QTRY_COMPARE(Marked(OnScreen(client), outline, mark), 0);

        if (inCalculatorWindow) {
            // The link has no focus, and no frame, while the calculator window is the active
            // one. The offscreen platform may hand the main window an activation late; Wine may
            // leave it active, sharing its activation with the dialog it owns (the link then
            // keeps the focus).
            int markedBehind = 0;
            QVERIFY(PickFromMenu(Child<QAction>(Form1, "ISO4480831"), [&](QWidget *modal) {
                const bool active = QTest::qWaitFor(
                    [modal] {
                        if (QApplication::activeWindow() != modal) modal->activateWindow();
                        return QApplication::activeWindow() == modal;
                    },
                    2000);
                QTest::keyClick(modal, Qt::Key_Alt);
                if (active) markedBehind = Marked(Shown(client), outline, mark);
            }));
            QCOMPARE(markedBehind, 0);
        } else {
            QTest::keyClick(link, Qt::Key_Shift);
        }
        ActivateMainWindow();
        QTRY_COMPARE(QApplication::focusWidget(), link);
        QCOMPARE(Marked(Shown(client), outline, mark), pixels);
        if (readScreen) QTRY_COMPARE(Marked(OnScreen(client), outline, mark), pixels);

        double leastContrast = 100;
        for (const QRect &part : outline) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x)
                    leastContrast = std::min(leastContrast, Contrast(mark, unmarked.pixel(x, y)));
            }
        }
        QVERIFY2(leastContrast >= 3, qPrintable(QString::number(leastContrast)));
    }

    // The caption stands inside the focus frame with room to spare, in a size that still reads
    // well.
    void undoCaptionFitsInsideItsFocusFrame_data() {
        QTest::addColumn<QString>("formName");
        QTest::newRow("ISO") << "Form3";
        QTest::newRow("GOST") << "Form4";
    }
    void undoCaptionFitsInsideItsFocusFrame() {
        QFETCH(QString, formName);
        QWidget *form = formName == u"Form3" ? static_cast<QWidget *>(Form3) : Form4;
        auto *button = Child<QPushButton>(form, "Button2");
        QCOMPARE(button->geometry(), QRect(168, 72, 153, 25));
        QCOMPARE(button->text(), "Отменить последний расчет");
        QVERIFY(QFontInfo(button->font()).pixelSize() >= 10);

        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.state |= QStyle::State_HasFocus;
        const QRect frame =
            button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect caption =
            QFontMetrics(button->font(), button)
                .boundingRect(contents, Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
        // Two clear pixels at least between the frame's line and the letters.
        constexpr int kMargin = 1 + 2;
        QVERIFY2(frame.adjusted(kMargin, 1, -kMargin, -1).contains(caption),
                 qPrintable(QStringLiteral("caption %1..%2 in frame %3..%4")
                                .arg(caption.left())
                                .arg(caption.right())
                                .arg(frame.left())
                                .arg(frame.right())));
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
    double scale_ = 1;
};

QTEST_MAIN(TDisplayScaleTest)
#include "display_scale_test.moc"
