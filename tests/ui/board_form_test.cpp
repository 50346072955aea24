// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>
#include <utility>

#include "StartUp.h"
#include "Unit2.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"

namespace {

// The controls of the board window.
struct TBoardWindow {
    TBoardWindow()
        : sizes{Child<QLineEdit>(Form2, "Edit1"), Child<QLineEdit>(Form2, "Edit2"),
                Child<QLineEdit>(Form2, "Edit3")},
          count(Child<QLineEdit>(Form2, "Edit4")),
          calculate(Child<QPushButton>(Form2, "Button1")),
          perCubicMetre(Child<QPushButton>(Form2, "Button2")),
          memo(Child<QPlainTextEdit>(Form2, "Memo1")),
          total(Child<QLabel>(Form2, "Label6")) {}

    void Enter(const QString &width, const QString &height, const QString &length,
               const QString &countText) const {
        TypeOver(sizes[0], width);
        TypeOver(sizes[1], height);
        TypeOver(sizes[2], length);
        TypeOver(count, countText);
    }

    QLineEdit *sizes[3];
    QLineEdit *count;
    QPushButton *calculate, *perCubicMetre;
    QPlainTextEdit *memo;
    QLabel *total;
};

TBoardWindow Open() {
    Form2->show();
    if (!QTest::qWaitForWindowActive(Form2)) qFatal("Form2 did not become active");
    return TBoardWindow();
}

}  // namespace

class TBoardFormTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { program_ = std::make_unique<TStartedProgram>(); }

    void cleanup() {
        Form2->close();
        brusvol::SetDecimalSeparator(',');
    }

    // First: the window has never been shown.
    void menuOpensTheWindowModallyWithZeroSizes() {
        QString caption, focus, line, total;
        QSize size;
        QPoint centre;
        const QWidget *opened = nullptr;
        const bool picked = PickFromMenu(Child<QAction>(Form1, "N2"), [&](QWidget *modal) {
            opened = modal;
            caption = modal->windowTitle();
            size = modal->size();
            centre = modal->frameGeometry().center();
            focus = modal->focusWidget()->objectName();
            QTest::mouseClick(Child<QPushButton>(modal, "Button1"), Qt::LeftButton);
            line = Child<QPlainTextEdit>(modal, "Memo1")->toPlainText();
            total = Child<QLabel>(modal, "Label6")->text();
        });
        QVERIFY(picked);
        QVERIFY(opened == Form2);
        QCOMPARE(caption, "Объем");
        QCOMPARE(size, QSize(531, 214));
        QVERIFY((centre - Form2->screen()->availableGeometry().center()).manhattanLength() <= 2);
        QCOMPARE(focus, "Edit1");
        QCOMPARE(line, "Доска шириной 0см высотой 0см длиной0см 1шт = 0,0000куб.");
        QCOMPARE(total, "0,00000");
        // Back in the main window the keyboard focus is on a control, not only on the window.
        QCOMPARE(Form1->focusWidget(), Child<QWidget>(Form1, "Label1"));
    }

    void calculatesAndTellsTheBoardsPerCubicMetre() {
        const TBoardWindow window = Open();
        window.Enter("10", "5", "600", "2");
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        QCOMPARE(window.memo->toPlainText(),
                 "Доска шириной 10см высотой 5см длиной600см 2шт = 0,0600куб.");
        QCOMPARE(window.total->text(), "0,06000");

        Form2->move(0, 0);  // the box is centred on the screen, not over the window
        // Its owner is the active window, which Wine may keep the main window.
        const bool active = QApplication::activeWindow() == Form2;
        const TBoxSeen box =
            CloseNextBox([&] { QTest::mouseClick(window.perCubicMetre, Qt::LeftButton); });
        QVERIFY(box.seen);
        QCOMPARE(box.text, "ТАКИХ ДОСОК НА 1 КУБИЧЕСКИЙ МЕТР НУЖНО 33,33 ШТУК");
        QCOMPARE(box.title, "Brusvol");
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::Ok);
        if (active) QCOMPARE(box.parent, Form2);
        const QPoint screenCentre = Form2->screen()->availableGeometry().center();
        QVERIFY2(
            (box.centre - screenCentre).manhattanLength() <= 2,
            qPrintable(
                QStringLiteral("box centred at %1,%2").arg(box.centre.x()).arg(box.centre.y())));
    }

    void failuresShowTheErrorAndChangeNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::newRow("per cubic metre of a zero size")
            << "Button2" << QStringList{"0", "5", "600", "1"} << "Floating point division by zero.";
        QTest::newRow("per cubic metre of an empty size")
            << "Button2" << QStringList{"10", "", "600", "1"}
            << "'' is not a valid floating point value.";
        QTest::newRow("two commas") << "Button1" << QStringList{"1,2,3", "5", "600", "1"}
                                    << "'1,2,3' is not a valid floating point value.";
        QTest::newRow("empty count") << "Button1" << QStringList{"10", "5", "600", ""}
                                     << "'' is not a valid floating point value.";
    }
    void failuresShowTheErrorAndChangeNothing() {
        QFETCH(QString, button);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        const TBoardWindow window = Open();
        window.Enter("25", "12,5", "100", "1");
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        const QString memo = window.memo->toPlainText();
        QCOMPARE(window.total->text(), "0,03125");

        window.Enter(fields[0], fields[1], fields[2], fields[3]);
        const bool active = QApplication::activeWindow() == Form2;  // as above
        const TBoxSeen box = CloseNextBox([&] {
            QTest::mouseClick(Child<QPushButton>(Form2, qPrintable(button)), Qt::LeftButton);
        });
        QVERIFY(box.seen);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, "Brusvol");
        QCOMPARE(box.icon, QMessageBox::Critical);
        if (active) QCOMPARE(box.parent, Form2);
        QCOMPARE(window.memo->toPlainText(), memo);
        QCOMPARE(window.total->text(), "0,03125");
        QCOMPARE(window.count->text(), fields[3]);
        QVERIFY(Form2->isVisible());
    }

    // The sizes keep the comma and the separator in use; the count only digits.
    void fieldsKeepTheirCharacters_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("point dropped") << ',' << "Edit1"
                                       << "2.5"
                                       << "25";
        QTest::newRow("comma kept") << ',' << "Edit1"
                                    << "2,5"
                                    << "2,5";
        QTest::newRow("height") << ',' << "Edit2"
                                << "2.5x"
                                << "25";
        QTest::newRow("length") << ',' << "Edit3"
                                << "1a2,5.b"
                                << "12,5";
        QTest::newRow("count digits only") << ',' << "Edit4"
                                           << "2,5"
                                           << "25";
        QTest::newRow("point kept under the point") << '.' << "Edit2"
                                                    << "2.5x"
                                                    << "2.5";
        QTest::newRow("comma kept under the point") << '.' << "Edit3"
                                                    << "1a2,5.b"
                                                    << "12,5.";
        QTest::newRow("count digits only under the point") << '.' << "Edit4"
                                                           << "2.5"
                                                           << "25";
    }
    void fieldsKeepTheirCharacters() {
        QFETCH(char, separator);
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Open();
        brusvol::SetDecimalSeparator(separator);
        auto *edit = Child<QLineEdit>(Form2, qPrintable(field));
        QApplication::clipboard()->setText(pasted);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), kept);
    }

    // Under the point (a C or English locale) a fractional size is typed with it and converts;
    // the comma, kept whatever the setting, fails to convert.
    void pointSeparatorTakesFractionalSizes() {
        const TBoardWindow window = Open();
        brusvol::SetDecimalSeparator('.');
        window.Enter("10", "2.5", "600", "1");
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        const QString line = "Доска шириной 10см высотой 2.5см длиной600см 1шт = 0.0150куб.";
        QCOMPARE(window.memo->toPlainText(), line);
        QCOMPARE(window.total->text(), "0.01500");

        TypeOver(window.sizes[1], "2,5");
        const TBoxSeen box =
            CloseNextBox([&] { QTest::mouseClick(window.calculate, Qt::LeftButton); });
        QVERIFY(box.seen);
        QCOMPARE(box.text, "'2,5' is not a valid floating point value.");
        QCOMPARE(window.memo->toPlainText(), line);
        QCOMPARE(window.total->text(), "0.01500");
    }

    // A rejected character typed in the middle leaves the caret where it was: the next key
    // goes there too. | marks the caret.
    void rejectedKeyInTheMiddleKeepsTheCaret_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("point in a size") << "Edit3"
                                         << ".5"
                                         << "125|34";
        QTest::newRow("comma in the count") << "Edit4"
                                            << ",5"
                                            << "125|34";
        QTest::newRow("comma kept in a size") << "Edit1"
                                              << ",5"
                                              << "12,5|34";
    }
    void rejectedKeyInTheMiddleKeepsTheCaret() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        Open();
        auto *edit = Child<QLineEdit>(Form2, qPrintable(field));
        edit->setText(QStringLiteral("1234"));
        edit->setCursorPosition(2);
        Type(edit, keys);
        QString shown = edit->text();
        shown.insert(edit->cursorPosition(), u'|');
        QCOMPARE(shown, after);
    }

    void reopeningResetsTheListButKeepsTheFields() {
        TBoardWindow window = Open();
        window.Enter("2,5", "10", "400", "3");
        for (int i = 0; i < 3; ++i) QTest::mouseClick(window.calculate, Qt::LeftButton);
        Child<QPushButton>(Form2, "Button2")->setFocus();
        Form2->move(40, 30);
        QTest::keyClick(Form2, Qt::Key_Escape);  // no cancel button: the window stays
        QVERIFY(Form2->isVisible());
        Form2->close();
        window = Open();
        QCOMPARE(Form2->pos(), QPoint(40, 30));
        QCOMPARE(window.memo->toPlainText(), QString());
        QCOMPARE(window.total->text(), "___");
        const QStringList fields{window.sizes[0]->text(), window.sizes[1]->text(),
                                 window.sizes[2]->text(), window.count->text()};
        QCOMPARE(fields, (QStringList{"2,5", "10", "400", "3"}));
        QCOMPARE(Form2->focusWidget()->objectName(), "Button2");
    }

    void tabOrderAndLabels() {
        const QStringList tabOrder{"Edit1",   "Edit2", "Edit3",  "Edit4",
                                   "Button1", "Memo1", "Button2"};
        const TBoardWindow window = Open();
        window.sizes[0]->setFocus();
        // Real Tab presses, round to the first field again; the list passes the focus on
        // instead of taking the Tab as text.
        const QString memo = window.memo->toPlainText();
        QCOMPARE(TabRound(static_cast<int>(tabOrder.size())), tabOrder + tabOrder.mid(0, 1));
        QCOMPARE(window.memo->toPlainText(), memo);
        const std::pair<const char *, const char *> texts[] = {
            {"Label1", "Ширина (см)"},
            {"Label2", "Высота (см)"},
            {"Label3", "Длина (см)"},
            {"Label4", "Количество (шт)"},
            {"Label5", "Общий объем составляет"},
            {"Label6", "___"},
            {"Label7", "кубических метров"},
            {"Button1", "Рассчитать"},
            {"Button2", "Таких досок на куб"},
        };
        for (const auto &[name, text] : texts)
            QCOMPARE(Child<QWidget>(Form2, name)->property("text").toString(),
                     QString::fromUtf8(text));
        QCOMPARE(Child<QLineEdit>(Form2, "Edit1")->accessibleName(), "Ширина (см)");
        for (const QLabel *label : Form2->findChildren<QLabel *>()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            QVERIFY(Form2->rect().contains(label->geometry()));
        }
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
};

QTEST_MAIN(TBoardFormTest)
#include "board_form_test.moc"
