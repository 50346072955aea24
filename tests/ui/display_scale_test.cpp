// SPDX-License-Identifier: GPL-3.0-or-later
// What depends on the display's scale, run once at each scale that CMake gives in
// QT_SCALE_FACTOR: the swirl drawn for the screen's pixels.
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>

#include "SwirlFormula.h"
#include "ui_test_support.h"

namespace {

// The pixels of a widget as the screen shows them, one for each device pixel.
QImage Shown(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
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

  private:
    std::unique_ptr<TStartedProgram> program_;
    double scale_ = 1;
};

QTEST_MAIN(TDisplayScaleTest)
#include "display_scale_test.moc"
