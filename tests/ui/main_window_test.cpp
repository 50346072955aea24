#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUrl>

#include <memory>

#include "DecimalSeparator.h"
#include "Pictures.h"
#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"
#include "version.h"

namespace {

QStringList Captions(const QWidget *menu) {
    QStringList captions;
    for (const QAction *action : menu->actions()) captions << action->text();
    return captions;
}

}  // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

  public slots:
    // Stands in for the web browser.
    void OpenUrl(const QUrl &url) { opened_ << url; }

  private slots:
    void initTestCase() {
        mainWindow_ = brusvol::ui::StartUp();
        brusvol::SetDecimalSeparator(',');
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void startUpShowsTheMainWindowOnly() {
        QCOMPARE(QCoreApplication::applicationName(), "Brusvol");
        QCOMPARE(QCoreApplication::applicationVersion(), BRUSVOL_VERSION);
        QCOMPARE(Form1, mainWindow_.get());
        QVERIFY(Form1->isVisible());
        for (const QWidget *form : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                                    static_cast<QWidget *>(Form4)}) {
            QVERIFY(form != nullptr);
            QVERIFY(form->isHidden());
        }
        QCOMPARE(Form1->windowTitle(), "Brusvol");
        const QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(256, 256)));
        QCOMPARE(Form1->centralWidget()->size(), QSize(259, 110));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        QVERIFY(!Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void menuHoldsTheCommandsInOrder() {
        QCOMPARE(Captions(Child<QMenuBar>(Form1, "MainMenu1")),
                 (QStringList{"Кубатура бревна", "Кубатура доски", "Выход"}));
        QCOMPARE(Captions(Child<QMenu>(Form1, "N1")),
                 (QStringList{"ISO 4480-83", "ГОСТ 2708-75 "}));
        // The whole menu bar stands in one row above the client area.
        const QMenuBar *bar = Form1->menuBar();
        for (QAction *item : bar->actions())
            QCOMPARE(bar->actionGeometry(item).top(), bar->actionGeometry(bar->actions()[0]).top());
        QCOMPARE(Form1->height(), 110 + bar->height());
    }

    void pictureShowsTheMiddleOfTheSwirl() {
        const QImage shown =
            Child<QLabel>(Form1, "Image1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage swirl = brusvol::ui::SwirlPicture().toImage();
        QCOMPARE(swirl.size(), QSize(568, 386));
        QCOMPARE(shown, swirl.copy(154, 138, 259, 110).convertToFormat(QImage::Format_RGB32));
    }

    void linkOpensTheMakersPage() {
        auto *link = Child<QLabel>(Form1, "Label1");
        QCOMPARE(link->text(), "Разработано:   " + QUrl(QString::fromLatin1(WebAddress)).host());
        QCOMPARE(link->pos(), QPoint(8, 88));
        QVERIFY(Form1->centralWidget()->rect().contains(link->geometry()));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened_, QList<QUrl>{QUrl(QString::fromLatin1(WebAddress))});
    }

    void separatorComesFromTheRegionalSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<char>("separator");
        QTest::newRow("comma") << "," << ',';
        QTest::newRow("point") << "." << '.';
        QTest::newRow("Arabic separator") << "\u066B" << '.';
        QTest::newRow("two characters") << ",," << '.';
        QTest::newRow("none") << "" << '.';
    }
    void separatorComesFromTheRegionalSetting() {
        QFETCH(QString, setting);
        QFETCH(char, separator);
        QCOMPARE(brusvol::ui::SeparatorOf(setting), separator);
    }

    void separatorIsReadAgainWhenTheSettingsChange() {
        brusvol::SetDecimalSeparator('#');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(Form1, &change);
        QCOMPARE(brusvol::DecimalSeparator(),
                 brusvol::ui::SeparatorOf(QLocale::system().decimalPoint()));
        brusvol::SetDecimalSeparator(',');
    }

    // Last: it ends the program's event loop.
    void exitEndsTheProgram() {
        QTimer::singleShot(0, Form1, [] { Child<QAction>(Form1, "N3")->trigger(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // not ended
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(Form1->isHidden());
    }

  private:
    std::unique_ptr<TForm1> mainWindow_;
    QList<QUrl> opened_;
};

QTEST_MAIN(TMainWindowTest)
#include "main_window_test.moc"
