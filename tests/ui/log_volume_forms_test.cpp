// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <map>
#include <memory>

#include "StartUp.h"
#include "Unit3.h"
#include "Unit4.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"

namespace {

// The controls of one log window.
struct TLogWindow {
    explicit TLogWindow(QWidget *form)
        : form(form),
          length(Child<QComboBox>(form, "ComboBox1")),
          diameter(Child<QComboBox>(form, "ComboBox2")),
          count(Child<QLineEdit>(form, "Edit1")),
          calculate(Child<QPushButton>(form, "Button1")),
          undo(Child<QPushButton>(form, "Button2")),
          memo(Child<QPlainTextEdit>(form, "Memo1")),
          total(Child<QLabel>(form, "Label5")) {}

    void Calculate(const QString &lengthText, const QString &diameterText,
                   const QString &countText) const {
        Choose(length, lengthText);
        Choose(diameter, diameterText);
        TypeOver(count, countText);
        QTest::mouseClick(calculate, Qt::LeftButton);
    }

    QWidget *form;
    QComboBox *length, *diameter;
    QLineEdit *count;
    QPushButton *calculate, *undo;
    QPlainTextEdit *memo;
    QLabel *total;
};

// Opens a log window as the user finds it after choosing it from the menu, but not modally.
TLogWindow Open(const QString &formName) {
    QWidget *form = formName == u"Form3" ? static_cast<QWidget *>(Form3) : Form4;
    form->show();
    if (!QTest::qWaitForWindowActive(form))
        qFatal("%s did not become active", qPrintable(formName));
    return TLogWindow(form);
}

void AddFormColumn() { QTest::addColumn<QString>("formName"); }

}  // namespace

class TLogVolumeFormsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { program_ = std::make_unique<TStartedProgram>(); }

    void cleanup() {
        for (QWidget *form : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)})
            form->close();
    }

    void menuOpensEachWindowModallyAndEmpty_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("clientSize");
        QTest::newRow("ISO") << "ISO4480831"
                             << "Кубатура (ISO 4480-83)" << QSize(414, 360);
        QTest::newRow("GOST") << "N2708751"
                              << "Кубатура (ГОСТ 2708-75 )" << QSize(414, 359);
    }
    void menuOpensEachWindowModallyAndEmpty() {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QSize, clientSize);
        // A calculation left in the list from an earlier opening must be gone.
        QWidget *form = action == u"ISO4480831" ? static_cast<QWidget *>(Form3) : Form4;
        form->show();
        QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
        form->close();

        QString seenCaption, seenMemo, seenTotal;
        QSize seenSize;
        const QWidget *opened = nullptr;
        const bool picked =
            PickFromMenu(Child<QAction>(Form1, qPrintable(action)), [&](QWidget *modal) {
                opened = modal;
                seenCaption = modal->windowTitle();
                seenSize = modal->size();
                seenMemo = Child<QPlainTextEdit>(modal, "Memo1")->toPlainText();
                seenTotal = Child<QLabel>(modal, "Label5")->text();
            });
        QVERIFY(picked);
        QVERIFY(opened == form);
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenSize, clientSize);
        QCOMPARE(seenMemo, QString());
        QCOMPARE(seenTotal, "___");
        QVERIFY(form->isHidden());
    }

    void calculationAppendsALineAndUndoTakesItBack_data() {
        AddFormColumn();
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("total");
        QTest::newRow("ISO 3,5 m 20 cm") << "Form3"
                                         << "3,5"
                                         << "20"
                                         << "4"
                                         << "Бревно 3,5м диаметром 20см 4шт = 0,520куба."
                                         << "0,520";
        QTest::newRow("GOST 6 m 50 cm") << "Form4"
                                        << "6"
                                        << "50"
                                        << "1"
                                        << "Бревно 6м диаметром 50см 1шт = 1,410куба."
                                        << "1,410";
        QTest::newRow("count as typed") << "Form4"
                                        << "3"
                                        << "16"
                                        << "007"
                                        << "Бревно 3м диаметром 16см 007шт = 0,483куба."
                                        << "0,483";
    }
    void calculationAppendsALineAndUndoTakesItBack() {
        QFETCH(QString, formName);
        QFETCH(QString, length);
        QFETCH(QString, diameter);
        QFETCH(QString, count);
        QFETCH(QString, line);
        QFETCH(QString, total);
        const TLogWindow window = Open(formName);
        QVERIFY(window.undo->isHidden());

        window.Calculate(length, diameter, count);
        QCOMPARE(window.memo->toPlainText(), line);
        QCOMPARE(window.total->text(), total);
        QVERIFY(!window.undo->isHidden());

        QTest::mouseClick(window.undo, Qt::LeftButton);
        QCOMPARE(window.total->text(), "0,000");
        QCOMPARE(window.memo->toPlainText(), QString());
        QVERIFY(window.undo->isHidden());
        QCOMPARE(window.form->focusWidget(), window.memo);
    }

    // A screen reader's Press, or any code, can click the hidden undo button.
    void hiddenUndoButtonDoesNothing() {
        const TLogWindow window = Open("Form3");
        window.Calculate("3", "16", "1");
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        QTest::mouseClick(window.undo, Qt::LeftButton);
        QVERIFY(window.undo->isHidden());
        window.undo->click();
        QCOMPARE(window.memo->toPlainText(), "Бревно 3м диаметром 16см 1шт = 0,072куба.");
        QCOMPARE(window.total->text(), "0,072");
    }

    // Undo takes back the calculation's own line, wherever the user's typing moved it; the
    // user's lines stay.
    void undoRemovesTheCalculationsLine_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString line = "Бревно 3м диаметром 16см 1шт = 0,072куба.";
        const QString mine = "mine";
        QTest::newRow("user's line after it") << "after" << line + "\n" + mine << mine;
        QTest::newRow("user's line before it") << "before" << mine + "\n" + line << mine;
        QTest::newRow("typed over by the user") << "over" << mine << mine;
        // Changed by the user inside it, it is the user's line.
        const QString changed = line.left(1) + "x" + line.mid(1);
        QTest::newRow("typed into by the user") << "into" << changed << changed;
    }
    void undoRemovesTheCalculationsLine() {
        QFETCH(QString, edit);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const TLogWindow window = Open("Form3");
        window.Calculate("3", "16", "1");
        window.memo->setFocus();
        if (edit == u"after") {
            window.memo->moveCursor(QTextCursor::End);
            QTest::keyClick(window.memo, Qt::Key_Return);
            Type(window.memo, "mine");
        } else if (edit == u"before") {
            window.memo->moveCursor(QTextCursor::Start);
            Type(window.memo, "mine");
            QTest::keyClick(window.memo, Qt::Key_Return);
        } else if (edit == u"into") {
            QTextCursor inside = window.memo->textCursor();
            inside.setPosition(1);
            window.memo->setTextCursor(inside);
            Type(window.memo, "x");
        } else {
            window.memo->selectAll();
            Type(window.memo, "mine");
        }
        QCOMPARE(window.memo->toPlainText(), before);
        QTest::mouseClick(window.undo, Qt::LeftButton);
        QCOMPARE(window.memo->toPlainText(), after);
        QCOMPARE(window.total->text(), "0,000");
    }

    // The list's own undo must not bring back what the window removed, or the list and the
    // total disagree; what the user typed stays undoable.
    void textUndoKeepsToTheWindowsChanges() {
        TLogWindow window = Open("Form3");
        window.Calculate("3", "16", "1");
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        QTest::mouseClick(window.undo, Qt::LeftButton);
        const QString line = "Бревно 3м диаметром 16см 1шт = 0,072куба.";
        QTest::keyClick(window.memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.memo->toPlainText(), line);
        QVERIFY(!window.memo->document()->isUndoAvailable());  // the context menu's Undo too

        Type(window.memo, " x");
        QTest::keyClick(window.memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.memo->toPlainText(), line);

        window.form->close();
        window = Open("Form3");
        QTest::keyClick(window.memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.memo->toPlainText(), QString());
    }

    // Enter presses the focused button; in a field it does nothing, as there is no default
    // button.
    void enterPressesOnlyAFocusedButton_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("linesAdded");
        QTest::newRow("Return on the button") << "Button1" << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("keypad Enter on the button")
            << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Return on the button")
            << "Button1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Return in the count") << "Edit1" << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("Return in a list") << "ComboBox2" << int(Qt::Key_Return) << 0 << 0;
    }
    void enterPressesOnlyAFocusedButton() {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, linesAdded);
        const TLogWindow window = Open("Form4");
        window.Calculate("3", "16", "1");
        Child<QWidget>(window.form, qPrintable(focused))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.memo->blockCount(), 1 + linesAdded);
    }

    // The undo button stays as it was: shown only when an earlier calculation can be undone.
    // The box stands over the window, which gets the focus back when it closes.
    void failedCalculationShowsTheErrorAndChangesNothing_data() {
        AddFormColumn();
        QTest::addColumn<QString>("before");  // what the window did before the failure
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        const QString empty = "'' is not a valid floating point value.";
        QTest::newRow("empty count") << "Form3"
                                     << "calculation"
                                     << "" << empty;
        QTest::newRow("count beyond a double")
            << "Form4"
            << "calculation" << QString(400, u'9') << "Floating point overflow.";
        QTest::newRow("right after opening") << "Form3"
                                             << "opening"
                                             << "" << empty;
        QTest::newRow("after an undo") << "Form4"
                                       << "undo"
                                       << "" << empty;
    }
    void failedCalculationShowsTheErrorAndChangesNothing() {
        QFETCH(QString, formName);
        QFETCH(QString, before);
        QFETCH(QString, count);
        QFETCH(QString, message);
        const TLogWindow window = Open(formName);
        window.form->move(0, 0);  // the box stands over the window, wherever it is
        if (before != u"opening") window.Calculate("3", "16", "1");
        if (before == u"undo") QTest::mouseClick(window.undo, Qt::LeftButton);
        const QString memo = window.memo->toPlainText();
        const QString total = window.total->text();

        TypeOver(window.count, count);
        window.calculate->setFocus();
        // Wine may leave the main window the active one, sharing its activation with the dialogs
        // it owns; the box then stands over the main window.
        window.form->activateWindow();
        const bool active =
            QTest::qWaitFor([&] { return QApplication::activeWindow() == window.form; }, 2000);
        const TBoxSeen box =
            CloseNextBox([&] { QTest::keyClick(window.calculate, Qt::Key_Space); });
        QVERIFY(box.seen);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, "Brusvol");
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::Ok);
        if (active) {
            QCOMPARE(box.parent, window.form);
            // Centred over the window's client area, which a title bar moves off its middle.
            const QPoint offCentre = box.centre - window.form->frameGeometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 40,
                     qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        }
        QCOMPARE(window.memo->toPlainText(), memo);
        QCOMPARE(window.total->text(), total);
        QCOMPARE(window.undo->isHidden(), before != u"calculation");
        QVERIFY(window.form->isVisible());
        QCOMPARE(window.form->focusWidget(), window.calculate);
    }

    void countKeepsOnlyDigits_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letter") << "1a2"
                                << "12";
        QTest::newRow("comma") << "2,5"
                               << "25";
        QTest::newRow("nothing left") << "x."
                                      << "";
        // Two bytes in UTF-8: the caret must still land after the digits.
        QTest::newRow("Cyrillic letter") << "ж12"
                                         << "12";
    }
    void countKeepsOnlyDigits() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        const TLogWindow window = Open("Form3");
        QApplication::clipboard()->setText(pasted);
        window.count->selectAll();
        QTest::keyClick(window.count, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.count->text(), kept);
        Type(window.count, "7z");
        QCOMPARE(window.count->text(), kept + "7");
    }

    // Whatever is typed or deleted, the text a calculation reads is one of the list's items.
    // The edit part before typing: [ ] marks the selected text, | the caret.
    void listsTakeOnlyTheirItems_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("completedRest");
        QTest::addColumn<QString>("linePiece");
        const auto row = [](const char *name, const char *list, const char *before,
                            const QString &keys, const char *shown, const char *completedRest,
                            const char *linePiece) {
            QTest::newRow(name) << list << before << keys << shown << completedRest << linePiece;
        };
        row("item", "ComboBox1", "[3]", "4", "4", "", "Бревно 4м ");
        row("completed", "ComboBox1", "[3]", "4,", "4,5", "5", "Бревно 4,5м ");
        row("no such item", "ComboBox1", "[3]", "7", "3", "3", "Бревно 3м ");
        row("rest deleted", "ComboBox1", "[3]", "4,\b", "4,", "", "Бревно 4,5м ");
        row("all deleted", "ComboBox1", "[3]", "\b", "", "", "Бревно 3м ");
        row("all deleted, not the first", "ComboBox2", "[25]", "\b", "", "", " диаметром 25см ");
        row("added to the whole text", "ComboBox1", "|4", ",", "4,5", "5", "Бревно 4,5м ");
        row("added before the selection", "ComboBox1", "[4],5", "3", "3", "", "Бревно 3м ");
        row("typed after deleting", "ComboBox1", "[3]", "4,\b5", "4,5", "", "Бревно 4,5м ");
        row("diameter", "ComboBox2", "[16]", "2", "20", "0", " диаметром 20см ");
        row("two digits", "ComboBox2", "[16]", "25", "25", "", " диаметром 25см ");
        row("no such diameter", "ComboBox2", "[16]", "9", "16", "16", " диаметром 16см ");
    }
    void listsTakeOnlyTheirItems() {
        QFETCH(QString, list);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, completedRest);
        QFETCH(QString, linePiece);
        const TLogWindow window = Open("Form3");
        window.length->setCurrentIndex(0);
        window.diameter->setCurrentIndex(0);
        auto *combo = Child<QComboBox>(window.form, qPrintable(list));
        combo->setFocus();
        QString item = before;
        item.remove(u'[').remove(u']').remove(u'|');
        combo->setCurrentIndex(combo->findText(item));
        if (before.contains(u'|'))
            combo->lineEdit()->setCursorPosition(static_cast<int>(before.indexOf(u'|')));
        else
            combo->lineEdit()->setSelection(
                static_cast<int>(before.indexOf(u'[')),
                static_cast<int>(before.indexOf(u']') - before.indexOf(u'[') - 1));
        Type(combo, keys);
        QCOMPARE(combo->lineEdit()->text(), shown);
        QCOMPARE(combo->lineEdit()->selectedText(), completedRest);
        // Leaving the list settles its text on an item, the one a calculation reads.
        QTest::keyClick(combo, Qt::Key_Tab);
        QVERIFY(!combo->hasFocus());
        QCOMPARE(combo->lineEdit()->text(), combo->itemText(combo->currentIndex()));

        QTest::mouseClick(window.calculate, Qt::LeftButton);
        QVERIFY2(window.memo->toPlainText().contains(linePiece),
                 qPrintable(window.memo->toPlainText()));
        QCOMPARE(combo->currentText(), combo->itemText(combo->currentIndex()));
    }

    // With the drop-down list open, typing follows the same rule, over the whole text, instead
    // of the popup's own timed search; Enter still closes the list on the chosen item.
    void typingIntoTheOpenList() {
        const TLogWindow window = Open("Form3");
        window.length->setCurrentIndex(0);
        window.length->setFocus();
        window.length->lineEdit()->end(false);
        window.length->showPopup();
        QAbstractItemView *view = window.length->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::keyClicks(view, "4,");
        QCOMPARE(window.length->lineEdit()->text(), "4,5");
        QCOMPARE(window.length->lineEdit()->selectedText(), "5");
        QCOMPARE(view->currentIndex().row(), 3);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->isVisible());
        QCOMPARE(window.length->currentText(), "4,5");
    }

    // Restoring a minimised window is no new opening: it keeps the list, the total and the undo.
    // Offscreen, as on a desktop, the window gets the platform's (spontaneous) hide and show.
    // The undo button had the focus: an opening hides it, and the focus goes to the first
    // control of the tab order.
    void reopeningResetsTheListButKeepsTheFields_data() {
        AddFormColumn();
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<QString>("focus");
        QTest::newRow("ISO") << "Form3" << false << "ComboBox1";
        QTest::newRow("GOST") << "Form4" << false << "Edit1";
        QTest::newRow("GOST restored from minimised") << "Form4" << true << "Button2";
    }
    void reopeningResetsTheListButKeepsTheFields() {
        QFETCH(QString, formName);
        QFETCH(bool, minimised);
        QFETCH(QString, focus);
        TLogWindow window = Open(formName);
        window.Calculate("4,5", "30", "5");
        window.undo->setFocus();
        const QString line = window.memo->toPlainText();
        const QString total = window.total->text();
        if (minimised) {
            window.form->showMinimized();
            QTRY_VERIFY(window.form->isMinimized());
            window.form->showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(window.form));
        } else {
            window.form->close();
            window = Open(formName);
        }
        QCOMPARE(window.memo->toPlainText(), minimised ? line : QString());
        QCOMPARE(window.total->text(), minimised ? total : "___");
        QCOMPARE(window.undo->isHidden(), !minimised);
        QCOMPARE(window.length->currentText(), "4,5");
        QCOMPARE(window.diameter->currentText(), "30");
        QCOMPARE(window.count->text(), "5");
        const QWidget *focused = window.form->focusWidget();
        QVERIFY(focused != nullptr && focused->isVisible());
        const QWidget *expected = Child<QWidget>(window.form, qPrintable(focus));
        QVERIFY2(focused == expected || focused->parentWidget() == expected,
                 qPrintable(focused->objectName()));
    }

    // The up button's arrow points up, the down button's down: an arrow's tip is its narrowest
    // end, so its first drawn row holds less ink than its last when it points up.
    void arrowsPointTheirWay_data() {
        AddFormColumn();
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("up");
        QTest::newRow("ISO up") << "Form3"
                                << "SpeedButton1" << true;
        QTest::newRow("ISO down") << "Form3"
                                  << "SpeedButton2" << false;
        QTest::newRow("GOST up") << "Form4"
                                 << "SpeedButton1" << true;
        QTest::newRow("GOST down") << "Form4"
                                   << "SpeedButton2" << false;
    }
    void arrowsPointTheirWay() {
        QFETCH(QString, formName);
        QFETCH(QString, button);
        QFETCH(bool, up);
        const TLogWindow window = Open(formName);
        const QImage glyph =
            Child<QToolButton>(window.form, qPrintable(button))->icon().pixmap(30).toImage();
        QList<int> ink;  // of each row that holds any: the sum of its alpha values
        for (int y = 0; y < glyph.height(); ++y) {
            int row = 0;
            for (int x = 0; x < glyph.width(); ++x) row += qAlpha(glyph.pixel(x, y));
            if (row > 0) ink << row;
        }
        QVERIFY(ink.size() > 1);
        const bool pointsUp = ink.first() < ink.last();
        QCOMPARE(pointsUp, up);
    }

    void arrowsScrollTheListOneLine() {
        const TLogWindow window = Open("Form4");
        for (int i = 0; i < 40; ++i) QTest::mouseClick(window.calculate, Qt::LeftButton);
        QScrollBar *bar = window.memo->verticalScrollBar();
        const int bottom = bar->maximum();
        QVERIFY(bottom > 0);
        QCOMPARE(bar->value(), bottom);  // the newest line is in view

        auto *up = Child<QToolButton>(window.form, "SpeedButton1");
        auto *down = Child<QToolButton>(window.form, "SpeedButton2");
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(bar->value(), bottom - 1);
        QTest::mouseClick(down, Qt::LeftButton);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(bar->value(), bottom);
        for (int i = 0; i <= bottom; ++i) QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        // A new line is brought into view wherever the user had scrolled.
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        QVERIFY(window.memo->viewport()->rect().contains(window.memo->cursorRect()));
    }

    // The list wraps its lines and shows no scroll bar of its own: the arrows stand in for one.
    void listWrapsWithoutScrollBars() {
        const TLogWindow window = Open("Form3");
        for (int i = 0; i < 30; ++i) QTest::mouseClick(window.calculate, Qt::LeftButton);
        window.memo->setFocus();
        Type(window.memo, QStringLiteral(" a long line").repeated(12));
        QVERIFY(window.memo->verticalScrollBar()->maximum() > 0);
        QCoreApplication::sendPostedEvents();  // the list lays its scroll bars out late
        QVERIFY(!window.memo->verticalScrollBar()->isVisible());
        QVERIFY(!window.memo->horizontalScrollBar()->isVisible());
        QCOMPARE(window.memo->horizontalScrollBar()->maximum(), 0);
    }

    void tabOrderAndFocusFollowTheWindow_data() {
        AddFormColumn();
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("ISO") << "Form3"
                             << QStringList{"ComboBox1", "ComboBox2", "Edit1",  "Button1",
                                            "Button2",   "Memo1",     "Button3"};
        QTest::newRow("GOST") << "Form4"
                              << QStringList{"Edit1",   "ComboBox2", "ComboBox1", "Button2",
                                             "Button1", "Memo1",     "Button3"};
    }
    void tabOrderAndFocusFollowTheWindow() {
        QFETCH(QString, formName);
        QFETCH(QStringList, tabOrder);
        // A window never shown before, to see where the focus starts.
        std::unique_ptr<QWidget> form;
        if (formName == u"Form3")
            form = std::make_unique<TForm3>();
        else
            form = std::make_unique<TForm4>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->focusWidget()->objectName(), tabOrder.first());

        // Real Tab presses, round to the first control again; the hidden undo button is skipped
        // and the list passes the focus on instead of taking the Tab as text.
        auto *memo = Child<QPlainTextEdit>(form.get(), "Memo1");
        memo->setPlainText("Бревно");
        tabOrder.removeAll("Button2");
        QCOMPARE(TabRound(static_cast<int>(tabOrder.size())), tabOrder + tabOrder.mid(0, 1));
        QCOMPARE(memo->toPlainText(), "Бревно");

        Child<QPushButton>(form.get(), "Button1")->setFocus();
        form->close();
        form->show();
        QCOMPARE(form->focusWidget()->objectName(), "Button1");
    }

    void labelsShowTheirWholeText() {
        for (QWidget *form : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)}) {
            form->show();
            for (const QLabel *label : form->findChildren<QLabel *>()) {
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName()));
                QVERIFY(form->rect().contains(label->geometry()));
            }
        }
        // Every label's and button's text, the same in both windows.
        const std::map<QString, QString> texts{{"Label1", "Длина бревна (м)"},
                                               {"Label2", "диаметр бревна (см)"},
                                               {"Label3", "количество"},
                                               {"Label4", "Общий объем"},
                                               {"Label6", "кубометров"},
                                               {"Button1", "Рассчитать"},
                                               {"Button2", "Отменить последний расчет"},
                                               {"Button3", ""}};
        for (QWidget *form : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)}) {
            for (const auto &[name, text] : texts) {
                const auto *control = Child<QWidget>(form, qPrintable(name));
                QCOMPARE(control->property("text").toString(), text);
            }
        }
        QCOMPARE(Child<QLabel>(Form3, "Label7")->text(), "ISO 4480-83");
        QCOMPARE(Child<QLabel>(Form4, "Label7")->text(), "ГОСТ 2708-75 ");
        QCOMPARE(Child<QLabel>(Form4, "Label7")->pos(), QPoint(320, 200));
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
};

QTEST_MAIN(TLogVolumeFormsTest)
#include "log_volume_forms_test.moc"
