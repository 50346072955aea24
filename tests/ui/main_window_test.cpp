// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Controls.h"
#include "DecimalSeparator.h"
#include "Messages.h"
#include "Pictures.h"
#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"
#include "version.h"

namespace {

void PressAction(QObject *object) {
    QAccessibleActionInterface *actions =
        QAccessible::queryAccessibleInterface(object)->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

// Whether the locale settings of this process are these, blank-separated, and no others.
bool RunsUnder(const QString &settings) {
    QStringList others{"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const QString &setting : settings.split(u' ')) {
        const QString name = setting.section(u'=', 0, 0);
        if (qEnvironmentVariable(qPrintable(name)) != setting.section(u'=', 1)) return false;
        others.removeAll(name);
    }
    return std::none_of(others.begin(), others.end(), [](const QString &name) {
        return qEnvironmentVariableIsSet(qPrintable(name));
    });
}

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
        program_ = std::make_unique<TStartedProgram>();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void startUpShowsTheMainWindowOnly() {
        QCOMPARE(QCoreApplication::applicationName(), "Brusvol");
        QCOMPARE(QCoreApplication::applicationVersion(), BRUSVOL_VERSION);
        QCOMPARE(Form1, program_->MainWindow());
        QVERIFY(Form1->isVisible());
        for (const QWidget *form : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                                    static_cast<QWidget *>(Form4)}) {
            QVERIFY(form != nullptr);
            QVERIFY(form->isHidden());
        }
        QCOMPARE(Form1->windowTitle(), "Brusvol");
        // The installed menu entry's name, by which Wayland and KDE match the windows to it.
        QCOMPARE(QGuiApplication::desktopFileName(), BRUSVOL_APP_ID);
        const QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(256, 256)));
        QCOMPARE(Form1->centralWidget()->size(), QSize(259, 110));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        QVERIFY(!Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    // Centred when the program starts; later shows, such as restoring it from minimised, leave
    // it where the user put it.
    void windowIsCentredOnlyAtStartUp() {
        const QPoint centre = Form1->screen()->availableGeometry().center();
        QVERIFY((Form1->frameGeometry().center() - centre).manhattanLength() <= 2);
        const QPoint place = Form1->pos() + QPoint(-40, 30);
        Form1->move(place);
        Form1->showMinimized();
        QTRY_VERIFY(Form1->isMinimized());
        Form1->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->pos(), place);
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

    // The whole swirl as it has always been drawn, and the shown part, which is drawn when the
    // program is built, the same pixels.
    void swirlKeepsItsPixels() {
        const QImage swirl = brusvol::ui::SwirlPicture().toImage();
        QCOMPARE(swirl.format(), QImage::Format_RGB32);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (int y = 0; y < swirl.height(); ++y)
            hash.addData(QByteArrayView(swirl.constScanLine(y), swirl.width() * 4));
        QCOMPARE(hash.result().toHex(),
                 "568d53ff35c0043d36240460bef55cdd2fed2c43b1038dbfcdf6c95715cb62a0");
        const QRect shown(154, 138, 259, 110);
        QCOMPARE(brusvol::ui::SwirlPicture(shown).toImage(), swirl.copy(shown));
    }

    // Built into the program decoded, each size the same pixels as the installed picture.
    void iconHoldsTheInstalledPictures() {
#ifdef Q_OS_WIN
        QSKIP("On Windows the windows take the program file's icon (the windows test)");
#endif
        const QIcon icon = QApplication::windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QCOMPARE(sizes.size(), 8);
        for (const QSize size : sizes) {
            const QString file =
                QStringLiteral(BRUSVOL_ICON_DIR "/%1x%1/apps/brusvol.png").arg(size.width());
            const QImage installed(file);
            QVERIFY2(!installed.isNull(), qPrintable(file));
            QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                     installed.convertToFormat(QImage::Format_ARGB32));
        }
        // Above the largest picture, the largest scaled up.
        const QSize largest = sizes.constLast();
        QCOMPARE(icon.pixmap(largest * 2).toImage(),
                 icon.pixmap(largest)
                     .scaled(largest * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .toImage());
    }

    // The calculator windows finish building when first shown; until then they already hold
    // every named control with its text.
    void calculatorWindowsHoldTheirControlsBeforeShown_data() {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("childName");
        QTest::addColumn<QString>("text");
        const struct {
            const char *form, *child, *text;
        } controls[] = {
            {"Form2", "Label4", "Количество (шт)"},
            {"Form2", "Edit1", "0"},
            {"Form2", "Edit4", "1"},
            {"Form2", "Button2", "Таких досок на куб"},
            {"Form3", "ComboBox1", "3"},
            {"Form3", "ComboBox2", "16"},
            {"Form3", "Label7", "ISO 4480-83"},
            {"Form4", "Label2", "диаметр бревна (см)"},
            {"Form4", "Button2", "Отменить последний расчет"},
        };
        for (const auto &control : controls) {
            QTest::addRow("%s.%s", control.form, control.child)
                << control.form << control.child << QString::fromUtf8(control.text);
        }
    }
    void calculatorWindowsHoldTheirControlsBeforeShown() {
        QFETCH(QString, formName);
        QFETCH(QString, childName);
        QFETCH(QString, text);
        QWidget *form = formName == u"Form2"   ? static_cast<QWidget *>(Form2)
                        : formName == u"Form3" ? static_cast<QWidget *>(Form3)
                                               : static_cast<QWidget *>(Form4);
        QVERIFY(!form->testAttribute(Qt::WA_WState_ExplicitShowHide));  // never shown
        const QObject *child = Child<QWidget>(form, qPrintable(childName));
        const char *property = qobject_cast<const QComboBox *>(child) ? "currentText" : "text";
        QCOMPARE(child->property(property).toString(), text);
    }

    // One family, installed, with Cyrillic letters: a missing one would send every font load,
    // and one without them every Russian text, into the system's fallback search.
    void formFontIsOneInstalledFamily() {
        const QFont font = brusvol::ui::FormFont();
        QCOMPARE(font.families().size(), 1);
        const QString family = font.families().first();
        QVERIFY(QFontDatabase::families().contains(family));
        QVERIFY(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic));
        QCOMPARE(QFontInfo(font).family(), family);
    }

    // By the mouse, the keyboard or a screen reader's press action; a focus of its own lets the
    // keyboard and the screen reader reach it.
    void linkOpensTheMakersPage_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left click") << "left click" << true;
        QTest::newRow("right click") << "right click" << false;
        QTest::newRow("press, drag off, let go") << "drag off" << false;
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("keypad Enter") << "keypad Enter" << true;
        QTest::newRow("Space") << "Space" << true;
        QTest::newRow("Ctrl+Return") << "Ctrl+Return" << false;
        QTest::newRow("press action") << "press action" << true;
    }
    void linkOpensTheMakersPage() {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        auto *link = Child<QLabel>(Form1, "Label1");
        QCOMPARE(link->text(), "Разработано:   " BRUSVOL_WEB_DOMAIN);
        QCOMPARE(link->pos(), QPoint(8, 88));
        QVERIFY(Form1->centralWidget()->rect().contains(link->geometry()));
        QTRY_COMPARE(QApplication::focusWidget(), link);

        opened_.clear();
        if (how == u"left click")
            QTest::mouseClick(link, Qt::LeftButton);
        else if (how == u"right click")
            QTest::mouseClick(link, Qt::RightButton);
        else if (how == u"drag off") {
            QTest::mousePress(link, Qt::LeftButton);
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, -5));
        } else if (how == u"Return")
            QTest::keyClick(link, Qt::Key_Return);
        else if (how == u"keypad Enter")
            QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == u"Space")
            QTest::keyClick(link, Qt::Key_Space);
        else if (how == u"Ctrl+Return")
            QTest::keyClick(link, Qt::Key_Return, Qt::ControlModifier);
        else
            PressAction(link);
        // The maker's home page, written out here: the program's own constant may be wrong.
        const QUrl page(QStringLiteral("https://" BRUSVOL_WEB_DOMAIN "/"));
        QCOMPARE(opened_, opens ? QList<QUrl>{page} : QList<QUrl>{});
    }

    void linkIsALinkToScreenReaders() {
        QAccessibleInterface *link =
            QAccessible::queryAccessibleInterface(Child<QLabel>(Form1, "Label1"));
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), Child<QLabel>(Form1, "Label1")->text());
        QVERIFY(link->state().focusable);
    }

    void separatorComesFromTheRegionalSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<char>("separator");
        QTest::newRow("comma") << "," << ',';
        QTest::newRow("point") << "." << '.';
        QTest::newRow("Arabic separator") << "\u066B" << '.';
        QTest::newRow("middle dot") << "\u00B7" << '.';  // one character, but two bytes in UTF-8
        QTest::newRow("two characters") << ",," << '.';
        QTest::newRow("none") << "" << '.';
    }
    void separatorComesFromTheRegionalSetting() {
        QFETCH(QString, setting);
        QFETCH(char, separator);
        QCOMPARE(brusvol::ui::SeparatorOf(setting), separator);
    }

    // Each row runs in a process of its own started under the row's locale settings
    // (tests/ui/CMakeLists.txt), as the user's desktop starts the program; elsewhere it is skipped.
    void startUpReadsTheUsersSeparator_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<char>("separator");
        const auto row = [](const char *settings, char separator) {
            QTest::newRow(settings) << QString::fromLatin1(settings) << separator;
        };
        row("LC_ALL=C", '.');
        row("LC_ALL=en_US.UTF-8", '.');
        row("LC_ALL=ru_RU.UTF-8", ',');
        row("LANG=en_US.UTF-8 LC_NUMERIC=ru_RU.UTF-8", ',');  // English, with Russian numbers
    }
    void startUpReadsTheUsersSeparator() {
        QFETCH(QString, settings);
        QFETCH(char, separator);
#ifdef Q_OS_WIN
        QSKIP("On Windows the separator is the registry's setting (the windows test)");
#endif
        if (!RunsUnder(settings)) QSKIP("runs under its own settings: ctest -R start_up_separator");
        QCOMPARE(program_->StartUpSeparator(), separator);
    }

    void separatorIsReadAgainWhenTheSettingsChange() {
        brusvol::SetDecimalSeparator('#');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(Form1, &change);
        QCOMPARE(brusvol::DecimalSeparator(),
                 brusvol::ui::SeparatorOf(QLocale::system().decimalPoint()));
        brusvol::SetDecimalSeparator(',');
    }

    // Only a calculation failure is the user's error; any other exception is a fault of the
    // program, logged as critical, and its box says so instead of blaming the input.
    void guardTellsFaultsFromCalculationFailures() {
        static QStringList critical;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (type == QtCriticalMsg && context.category != nullptr &&
                    QByteArrayView(context.category).startsWith("brusvol"))
                    critical << text;
            });
        // The box stands over the active window, which owns it. (The failure's box is checked
        // so in the calculator windows' tests: here the first box has just taken activation.)
        const QWidget *active = QApplication::activeWindow();
        const TBoxSeen fault = CloseNextBox([] {
            brusvol::ui::Guarded([] { throw std::invalid_argument("unsupported pattern"); });
        });
        const TBoxSeen failure = CloseNextBox(
            [] { brusvol::ui::Guarded([] { throw brusvol::DivisionByZeroError(); }); });
        qInstallMessageHandler(previous);

        QCOMPARE(critical, QStringList{"Internal error: unsupported pattern"});
        QCOMPARE(fault.text, "В программе произошла внутренняя ошибка: unsupported pattern.");
        QCOMPARE(fault.icon, QMessageBox::Critical);
        QCOMPARE(failure.text, "Floating point division by zero.");
        QCOMPARE(failure.icon, QMessageBox::Critical);
        QCOMPARE(fault.parent, active);
    }

    // A screen reader can pick a menu item while a calculator window is open: that window stays
    // the only one.
    void oneCalculatorWindowAtATime() {
        bool secondShown = false;
        const bool picked = PickFromMenu(Child<QAction>(Form1, "ISO4480831"), [&](QWidget *) {
            Child<QAction>(Form1, "N2")->trigger();
            QTest::qWait(100);
            secondShown = Form2->isVisible();
        });
        QVERIFY(picked);
        QVERIFY(!secondShown);
        QVERIFY(Form2->isHidden());
    }

    // Last: it ends the program's event loop.
    void exitEndsTheProgram() {
        QTimer::singleShot(0, Form1, [] { Child<QAction>(Form1, "N3")->trigger(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // not ended
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(Form1->isHidden());
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
    QList<QUrl> opened_;
};

QTEST_MAIN(TMainWindowTest)
#include "main_window_test.moc"
