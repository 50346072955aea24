// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows do on Windows alone: the decimal separator follows the user's regional
// settings from start-up on, and the icon is the program file's own.
#include <windows.h>

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>
#include <string>

#include "Unit2.h"
#include "Unit3.h"
#include "ui_test_support.h"

namespace {

QString UserDecimalSetting() {
    wchar_t setting[8] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, setting, 8);
    return QString::fromWCharArray(setting, length > 0 ? length - 1 : 0);
}

// Changes the user's separator as the regional settings of the control panel do, with their
// notice to every window.
void ChangeUserDecimalSetting(const QString &setting) {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, setting.toStdWString().c_str());
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
}

QImage ResourceIcon(int side) {
    auto *icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                               IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    if (icon == nullptr) return {};
    const QImage image = QImage::fromHICON(icon).convertToFormat(QImage::Format_ARGB32);
    DestroyIcon(icon);
    return image;
}

}  // namespace

class TWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        originalSetting_ = UserDecimalSetting();
        // The point, not the comma that the logic holds before start-up: start-up must read it.
        ChangeUserDecimalSetting(QStringLiteral("."));
        program_ = std::make_unique<TStartedProgram>();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanup() { Form3->close(); }

    void cleanupTestCase() { ChangeUserDecimalSetting(originalSetting_); }

    void startUpReadsTheRegionalSetting() { QCOMPARE(program_->StartUpSeparator(), '.'); }

    // Each setting is changed with the window open, after start-up has read the first one.
    void calculationWritesTheSeparatorOfTheRegionalSettings_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("total");
        QTest::newRow("comma") << ","
                               << "0,520";
        QTest::newRow("point") << "."
                               << "0.520";
        QTest::newRow("comma again") << ","
                                     << "0,520";
        QTest::newRow("Arabic separator") << "\u066B"
                                          << "0.520";
        QTest::newRow("two characters") << ",,"
                                        << "0.520";
    }
    void calculationWritesTheSeparatorOfTheRegionalSettings() {
        QFETCH(QString, setting);
        QFETCH(QString, total);
        Form3->show();  // empties the list and the total
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        ChangeUserDecimalSetting(setting);
        QCOMPARE(UserDecimalSetting(), setting);

        Choose(Child<QComboBox>(Form3, "ComboBox1"), "3,5");
        Choose(Child<QComboBox>(Form3, "ComboBox2"), "20");
        TypeOver(Child<QLineEdit>(Form3, "Edit1"), "4");
        QTest::mouseClick(Child<QPushButton>(Form3, "Button1"), Qt::LeftButton);
        QCOMPARE(Child<QPlainTextEdit>(Form3, "Memo1")->toPlainText(),
                 "Бревно 3,5м диаметром 20см 4шт = " + total + "куба.");
        QCOMPARE(Child<QLabel>(Form3, "Label5")->text(), total);
    }

    void iconIsTheProgramFilesResource() {
        // The packages' pictures are not built in ...
        QVERIFY(!QFileInfo::exists(QStringLiteral(":/icons")));
        // ... and the windows' icon has the resource's pictures, each of its sizes.
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {256, 256}}));
        for (const int side : {16, 32, 256}) {
            QCOMPARE(icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32),
                     ResourceIcon(side));
        }
        // The title bar shows it.
        const auto window = reinterpret_cast<HWND>(Form1->winId());
        auto *shown = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
        QVERIFY(shown != nullptr);
        const int side = GetSystemMetrics(SM_CXSMICON);
        QCOMPARE(QImage::fromHICON(shown).convertToFormat(QImage::Format_ARGB32),
                 ResourceIcon(side));
    }

    // The captions fill the fixed button sizes; Windows' own button style must leave them room.
    void buttonCaptionsFitTheirButtons() {
        for (QWidget *form : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3)}) {
            form->show();
            for (QPushButton *button : form->findChildren<QPushButton *>()) {
                QStyleOptionButton option;
                option.initFrom(button);
                const QRect room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                QVERIFY2(room.width() >= button->fontMetrics().horizontalAdvance(button->text()),
                         qPrintable(button->objectName()));
            }
            form->close();
        }
    }

    // The bar beyond its last item is plain: the classic style's line under that part alone
    // shows as a short stroke at the bar's end at the display scales where the items reach the
    // bar's bottom edge.
    void menuBarEndsPlain() {
        QMenuBar *bar = Form1->menuBar();
        const QImage image = bar->grab().toImage();
        const int lastRight = bar->actionGeometry(bar->actions().constLast()).right();
        const qreal ratio = image.devicePixelRatio();
        const QRgb background = image.pixel(int((bar->width() - 2) * ratio), image.height() / 2);
        for (int x = int((lastRight + 2) * ratio); x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y)
                QVERIFY2(image.pixel(x, y) == background,
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    }

  private:
    QString originalSetting_;
    std::unique_ptr<TStartedProgram> program_;
};

QTEST_MAIN(TWindowsTest)
#include "windows_test.moc"
