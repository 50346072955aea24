// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "logic/numeric_text.h"
#include "ui_test_support.h"

namespace {

QWidget *Form(const QString &name) {
    if (name == u"Form1") return Form1;
    if (name == u"Form2") return Form2;
    if (name == u"Form3") return Form3;
    return Form4;
}

QWidget *Shown(const QString &name) {
    QWidget *form = Form(name);
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) qFatal("%s was not shown", qPrintable(name));
    return form;
}

void AddFormRows() {
    QTest::addColumn<QString>("formName");
    for (const char *name : {"Form1", "Form2", "Form3", "Form4"}) QTest::newRow(name) << name;
}

// A text as it is shown, in the font that shows it.
struct TShownText {
    QString text;
    QFont font;
    QString where;
};

// The characters of the text that leave no ink when drawn alone in its font. Asking the font
// whether it holds a character is not enough: a bitmap font may hold an empty picture of it.
QString CharactersWithoutInk(const TShownText &shown) {
    const QFontMetrics metrics(shown.font);
    const int side = 4 * metrics.height();
    QString missing;
    for (const QChar character : shown.text) {
        if (character.isSpace()) continue;
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(shown.font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
        painter.end();
        bool ink = false;
        for (int y = 0; y < side && !ink; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            ink = std::any_of(line, line + side, [](QRgb pixel) {
                // a dark channel: sub-pixel rendering colours the edges
                return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 192;
            });
        }
        if (!ink) missing += character;
    }
    return missing;
}

// The texts of a window's own labels, buttons, fields, lists and menus.
std::vector<TShownText> ShownTexts(QWidget *form) {
    std::vector<TShownText> shown;
    const auto own = [form](const QWidget *widget) { return widget->window() == form; };
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        if (own(label)) shown.push_back({label->text(), label->font(), label->objectName()});
    }
    for (const QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        if (own(button)) shown.push_back({button->text(), button->font(), button->objectName()});
    }
    for (const QPlainTextEdit *memo : form->findChildren<QPlainTextEdit *>()) {
        if (own(memo)) shown.push_back({memo->toPlainText(), memo->font(), memo->objectName()});
    }
    for (const QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        if (own(edit)) shown.push_back({edit->text(), edit->font(), edit->objectName()});
    }
    for (const QComboBox *combo : form->findChildren<QComboBox *>()) {
        if (!own(combo)) continue;
        for (int i = 0; i < combo->count(); ++i)
            shown.push_back({combo->itemText(i), combo->view()->font(), combo->objectName()});
    }
    for (const QMenuBar *bar : form->findChildren<QMenuBar *>()) {
        for (const QAction *item : bar->actions()) {
            shown.push_back({item->text(), bar->font(), item->objectName()});
            if (const QMenu *menu = item->menu()) {
                for (const QAction *sub : menu->actions())
                    shown.push_back({sub->text(), menu->font(), sub->objectName()});
            }
        }
    }
    return shown;
}

// Every interface under one, as a screen reader walks the tree.
void Walk(QAccessibleInterface *iface, std::vector<QAccessibleInterface *> &found) {
    found.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), found);
}

// The label that stands for an input: its buddy is the input or the list the input edits.
const QLabel *LabelOf(const QWidget *form, const QWidget *input) {
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        if (label->buddy() != nullptr &&
            (label->buddy() == input || label->buddy() == input->parentWidget()))
            return label;
    }
    return nullptr;
}

// The names that no label or caption gives.
QString StatedName(const QString &objectName) {
    if (objectName == u"Memo1") return QStringLiteral("Расчеты");
    if (objectName == u"Button3") return QStringLiteral("Полоса прокрутки");
    if (objectName == u"SpeedButton1") return QStringLiteral("Прокрутить список вверх");
    if (objectName == u"SpeedButton2") return QStringLiteral("Прокрутить список вниз");
    return QString();
}

}  // namespace

class TEveryWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        program_ = std::make_unique<TStartedProgram>();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanup() {
        brusvol::SetDecimalSeparator(',');
        for (QWidget *form : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                              static_cast<QWidget *>(Form4)})
            form->close();
    }

    // Every control that takes the focus, every input and every button has the name of its
    // label, else its caption, else a stated one. A list itself is named by its value on Linux
    // and labelled by its label through a relation.
    void everyControlIsNamed_data() { AddFormRows(); }
    void everyControlIsNamed() {
        QFETCH(QString, formName);
        QWidget *form = Shown(formName);
        std::vector<QAccessibleInterface *> found;
        Walk(QAccessible::queryAccessibleInterface(form), found);
        int checked = 0;
        for (QAccessibleInterface *iface : found) {
            auto *widget = qobject_cast<QWidget *>(iface->object());
            const QAccessible::Role role = iface->role();
            const bool input = role == QAccessible::EditableText || role == QAccessible::ComboBox;
            if (widget == nullptr || widget == form || widget->window() != form) continue;
            if (!iface->state().focusable && !input &&
                qobject_cast<QAbstractButton *>(widget) == nullptr)
                continue;
            const QString name = iface->text(QAccessible::Name);
            const QString shownAs = widget->objectName().isEmpty()
                                        ? widget->parentWidget()->objectName() + "'s edit part"
                                        : widget->objectName();
            const QByteArray what = (shownAs + " of " + formName).toUtf8();
            const QLabel *label = LabelOf(form, widget);
            QString expected;
            if (role == QAccessible::ComboBox) {
#ifdef Q_OS_UNIX
                // Qt names a list by its value there; the label comes by the relation.
                expected = static_cast<QComboBox *>(widget)->currentText();
#else
                expected = label != nullptr ? label->text() : QString();
#endif
                const auto labelledBy = iface->relations(QAccessible::Label);
                QVERIFY2(label != nullptr && !labelledBy.isEmpty() &&
                             labelledBy.first().first->object() == label,
                         what);
            } else if (label != nullptr) {
                expected = label->text();
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget);
                       button != nullptr && !button->text().isEmpty()) {
                expected = button->text();
            } else if (auto *link = qobject_cast<QLabel *>(widget)) {
                expected = link->text();
            } else {
                expected = StatedName(widget->objectName());
            }
            QVERIFY2(!name.isEmpty(), what);
            QVERIFY2(name == expected, what + ": " + name.toUtf8());
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // No window can be maximised or resized; the minimise button only where the layout has one,
    // and a dialog frame (no icon in the title bar) on the two dialog-framed windows.
    void frameIsFixed_data() {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("dialogFrame");
        QTest::newRow("Form1") << "Form1" << true << false;
        QTest::newRow("Form2") << "Form2" << false << true;
        QTest::newRow("Form3") << "Form3" << false << true;
        QTest::newRow("Form4") << "Form4" << true << false;
    }
    void frameIsFixed() {
        QFETCH(QString, formName);
        QFETCH(bool, minimise);
        QFETCH(bool, dialogFrame);
        QWidget *form = Shown(formName);
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimise);
        // What the window manager is told: a size it cannot change.
        const QWindow *window = form->windowHandle();
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->minimumSize(), form->size());
#ifdef Q_OS_WIN
        const auto handle = reinterpret_cast<HWND>(form->winId());
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE));
        QCOMPARE(style & WS_THICKFRAME, DWORD{0});
        QCOMPARE(style & WS_MAXIMIZEBOX, DWORD{0});
        QCOMPARE((style & WS_MINIMIZEBOX) != 0, minimise);
        QCOMPARE(style & (WS_CAPTION | WS_SYSMENU), DWORD{WS_CAPTION | WS_SYSMENU});
        QCOMPARE((exStyle & WS_EX_DLGMODALFRAME) != 0, dialogFrame);
#else
        Q_UNUSED(dialogFrame)
#endif
    }

    // The new total is read as one phrase with the labels around it. (That its change reaches
    // a screen reader shows on the accessibility bus: the offscreen platform sends no events.)
    // A total too long for the window stays where it stands, cut at the window's edge, and
    // shows whole in a tooltip.
    void totalIsReadWithItsLabels_data() {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("totalName");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("fields");  // Edit1, Edit2, ... typed over; none: as they are
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("board") << "Form2"
                               << "Label6"
                               << "Общий объем составляет %1 кубических метров" << QStringList()
                               << "";
        QTest::newRow("board, too long for the window")
            << "Form2"
            << "Label6"
            << "Общий объем составляет %1 кубических метров"
            << QStringList{"100000000000000000000", "1", "1", "3"} << "300000000000000,00000";
        QTest::newRow("ISO") << "Form3"
                             << "Label5"
                             << "Общий объем %1 кубометров" << QStringList() << "";
    }
    void totalIsReadWithItsLabels() {
        QFETCH(QString, formName);
        QFETCH(QString, totalName);
        QFETCH(QString, phrase);
        QFETCH(QStringList, fields);
        QFETCH(QString, toolTip);
        QWidget *form = Shown(formName);
        auto *total = Child<QLabel>(form, qPrintable(totalName));
        const QPoint place = total->pos();
        for (int i = 0; i < fields.size(); ++i)
            TypeOver(Child<QLineEdit>(form, qPrintable(QStringLiteral("Edit%1").arg(i + 1))),
                     fields[i]);
        QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);

        QVERIFY(total->text().contains(u','));
        QCOMPARE(QAccessible::queryAccessibleInterface(total)->text(QAccessible::Name),
                 phrase.arg(total->text()));
        QCOMPARE(total->toolTip(), toolTip);
        QCOMPARE(total->pos(), place);
        QCOMPARE(total->geometry().right() >= form->width(), !toolTip.isEmpty());
        // A total that fits, as after reopening, has no tooltip left from an earlier one.
        form->close();
        Shown(formName);
        QCOMPARE(total->text(), "___");
        QCOMPARE(total->toolTip(), QString());
    }

    // No caption is cut off or pushed out of sight with the fonts the program picks.
    void noCaptionIsClipped_data() { AddFormRows(); }
    void noCaptionIsClipped() {
        QFETCH(QString, formName);
        QWidget *form = Shown(formName);
        // The form's own controls: the main window owns the calculator windows.
        const auto own = [form](const QWidget *widget) { return widget->window() == form; };
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            if (!own(label)) continue;
            QVERIFY2(label->width() >= label->sizeHint().width() &&
                         label->height() >= label->sizeHint().height() &&
                         label->parentWidget()->rect().contains(label->geometry()),
                     qPrintable(label->objectName()));
        }
        for (QPushButton *button : form->findChildren<QPushButton *>()) {
            if (!own(button)) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(room.width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(button->objectName()));
        }
        if (auto *window = qobject_cast<QMainWindow *>(form)) {
            const QMenuBar *bar = window->menuBar();
            for (QAction *item : bar->actions()) {
                const QRect place = bar->actionGeometry(item);
                QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(item->text()));
            }
        }
    }

    // Every character that the windows show draws on the screen, in the fonts they use: their
    // own, and those of the message boxes and the fields' context menus, which are the form's.
    void everyCharacterLeavesInk_data() {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("button");
        QTest::newRow("Form1") << "Form1"
                               << "";
        QTest::newRow("Form2") << "Form2"
                               << "Button2";  // division by zero, in a message box
        QTest::newRow("Form3") << "Form3"
                               << "Button1";  // a result line
        QTest::newRow("Form4") << "Form4"
                               << "Button1";
    }
    void everyCharacterLeavesInk() {
        QFETCH(QString, formName);
        QFETCH(QString, button);
        QWidget *form = Shown(formName);
        std::vector<TShownText> shown;
        if (!button.isEmpty()) {
            CloseNextModal(
                [&] {
                    QTest::mouseClick(Child<QPushButton>(form, qPrintable(button)), Qt::LeftButton);
                },
                [&](QWidget *modal) {
                    for (const QLabel *label : modal->findChildren<QLabel *>())
                        shown.push_back({label->text(), label->font(), "message box"});
                    for (const QAbstractButton *key : modal->findChildren<QAbstractButton *>())
                        shown.push_back({key->text(), key->font(), "message box"});
                });
        }
        const auto own = ShownTexts(form);
        shown.insert(shown.end(), own.begin(), own.end());
        if (auto *field = form->findChild<QLineEdit *>()) {
            const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            for (const QAction *action : menu->actions())
                shown.push_back({action->text(), menu->font(), "context menu"});
        }
        const QString formFamily = QFontInfo(form->font()).family();
        for (const TShownText &text : shown) {
            const QFontInfo used(text.font);
            const QByteArray what = (text.where + ": " + text.text + " in " + used.family() + " " +
                                     QString::number(used.pixelSize()) + " px")
                                        .toUtf8();
            const QString missing = CharactersWithoutInk(text);
            QVERIFY2(missing.isEmpty(), what + " misses " + missing.toUtf8());
            QVERIFY2(used.family() == formFamily, what);
        }
    }

    // The fields' context menus speak Russian as the rest of the program does; the message
    // boxes keep their "OK".
    void qtsOwnTextsAreRussian() {
        QWidget *form = Shown("Form2");
        const std::unique_ptr<QMenu> menu(
            Child<QLineEdit>(form, "Edit1")->createStandardContextMenu());
        QStringList captions;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator()) captions << action->text().section(u'\t', 0, 0);
        }
        QVERIFY2(captions.contains("Выделить всё") && captions.contains("&Копировать"),
                 qPrintable(captions.join(u'|')));

        QString okText;
        const bool closed = CloseNextModal(
            [&] { QTest::mouseClick(Child<QPushButton>(form, "Button2"), Qt::LeftButton); },
            [&](QWidget *modal) {
                const auto *box = qobject_cast<const QMessageBox *>(modal);
                if (box != nullptr) okText = box->button(QMessageBox::Ok)->text();
            });
        QVERIFY(closed);
        QCOMPARE(okText, "OK");
    }

    // The keypad's decimal key types the decimal separator, which the fields' filters keep or
    // drop as they do a typed one; the main keyboard's point stays a point.
    void keypadDecimalKeyTypesTheSeparator_data() {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<char>("separator");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("keypad point in a size")
            << "Form2"
            << "Edit1" << ',' << int(Qt::Key_Period) << keypad << "2,5";
        QTest::newRow("keypad comma in a size")
            << "Form2"
            << "Edit1" << ',' << int(Qt::Key_Comma) << keypad << "2,5";
        QTest::newRow("main keyboard point") << "Form2"
                                             << "Edit1" << ',' << int(Qt::Key_Period) << 0 << "25";
        QTest::newRow("point separator")
            << "Form2"
            << "Edit1" << '.' << int(Qt::Key_Period) << keypad << "2.5";
        QTest::newRow("keypad comma under the point")
            << "Form2"
            << "Edit1" << '.' << int(Qt::Key_Comma) << keypad << "2.5";
        QTest::newRow("keypad point in the count")
            << "Form3"
            << "Edit1" << ',' << int(Qt::Key_Period) << keypad << "25";
        QTest::newRow("keypad point in the length list")
            << "Form3"
            << "ComboBox1" << ',' << int(Qt::Key_Period) << keypad << "4,5";
    }
    void keypadDecimalKeyTypesTheSeparator() {
        QFETCH(QString, formName);
        QFETCH(QString, field);
        QFETCH(char, separator);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        QWidget *form = Shown(formName);
        QVERIFY(QTest::qWaitForWindowActive(form));
        brusvol::SetDecimalSeparator(separator);
        auto *widget = Child<QWidget>(form, qPrintable(field));
        auto *combo = qobject_cast<QComboBox *>(widget);
        QLineEdit *edit = combo != nullptr ? combo->lineEdit() : static_cast<QLineEdit *>(widget);
        widget->setFocus();
        edit->selectAll();
        const QString first = combo != nullptr ? "4" : "2";
        QTest::keyClicks(QApplication::focusWidget(), first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        if (combo == nullptr) QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(edit->text(), shown);
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
};

QTEST_MAIN(TEveryWindowTest)
#include "every_window_test.moc"
