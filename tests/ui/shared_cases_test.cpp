// SPDX-License-Identifier: GPL-3.0-or-later
// The table of cases that the web page's tests read too (tests/cases/calculators.json), run
// through the desktop's windows: the same field texts must give the same lines, totals and boxes.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

#include "StartUp.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "ui_test_support.h"

namespace {

// One calculator window's controls, by the names that the table gives its fields and buttons.
struct TCalculatorControls {
    QWidget *form = nullptr;
    std::map<QString, QWidget *> fields;
    std::map<QString, QPushButton *> buttons;
    QPlainTextEdit *memo = nullptr;
    QLabel *total = nullptr;
};

TCalculatorControls Controls(const QString &calculator) {
    TCalculatorControls c;
    if (calculator == u"board") {
        c.form = Form2;
        c.fields = {{"width", Child<QLineEdit>(Form2, "Edit1")},
                    {"height", Child<QLineEdit>(Form2, "Edit2")},
                    {"length", Child<QLineEdit>(Form2, "Edit3")},
                    {"count", Child<QLineEdit>(Form2, "Edit4")}};
        c.buttons = {{"calculate", Child<QPushButton>(Form2, "Button1")},
                     {"perCubicMetre", Child<QPushButton>(Form2, "Button2")}};
        c.total = Child<QLabel>(Form2, "Label6");
    } else {
        c.form = calculator == u"iso" ? static_cast<QWidget *>(Form3) : Form4;
        c.fields = {{"length", Child<QComboBox>(c.form, "ComboBox1")},
                    {"diameter", Child<QComboBox>(c.form, "ComboBox2")},
                    {"count", Child<QLineEdit>(c.form, "Edit1")}};
        c.buttons = {{"calculate", Child<QPushButton>(c.form, "Button1")},
                     {"undo", Child<QPushButton>(c.form, "Button2")}};
        c.total = Child<QLabel>(c.form, "Label5");
    }
    c.memo = Child<QPlainTextEdit>(c.form, "Memo1");
    return c;
}

// Types the text into the field as a user would and returns what the field then holds.
QString Enter(QWidget *field, const QString &text) {
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        Choose(combo, text);
        return combo->currentText();
    }
    auto *edit = qobject_cast<QLineEdit *>(field);
    TypeOver(edit, text);
    return edit->text();
}

QJsonObject Table() {
    QFile file(QStringLiteral(BRUSVOL_CASES_FILE));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", BRUSVOL_CASES_FILE);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull()) qFatal("%s: %s", BRUSVOL_CASES_FILE, qPrintable(error.errorString()));
    return document.object();
}

}  // namespace

class TSharedCasesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { program_ = std::make_unique<TStartedProgram>(); }

    void cleanup() {
        for (QWidget *form : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                              static_cast<QWidget *>(Form4)})
            form->close();
    }

    void everySequenceOfTheTable_data() {
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QJsonArray>("steps");
        const QJsonObject table = Table();
        for (const char *calculator : {"iso", "gost", "board"}) {
            const QJsonArray sequences = table.value(QLatin1String(calculator)).toArray();
            if (sequences.isEmpty()) qFatal("no sequences for %s", calculator);
            for (const QJsonValue &sequence : sequences) {
                const QString name = sequence[QLatin1String("name")].toString();
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(calculator, name)))
                    << QString::fromLatin1(calculator)
                    << sequence[QLatin1String("steps")].toArray();
            }
        }
    }
    void everySequenceOfTheTable() {
        QFETCH(QString, calculator);
        QFETCH(QJsonArray, steps);
        const TCalculatorControls window = Controls(calculator);
        // Closed and shown again, as the menu opens it: an empty list.
        window.form->close();
        window.form->show();
        QVERIFY(QTest::qWaitForWindowActive(window.form));
        QCOMPARE(window.memo->toPlainText(), QString());
        QCOMPARE(window.total->text(), "___");

        QStringList lines;
        bool undoOffered = false;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps[i].toObject();
            const QString press = step[QLatin1String("press")].toString();
            const QByteArray where = QStringLiteral("step %1 (%2)").arg(i + 1).arg(press).toUtf8();
            const QJsonObject fields = step[QLatin1String("fields")].toObject();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                QVERIFY2(window.fields.count(field.key()) == 1, where.constData());
                const QString text = field.value().toString();
                QCOMPARE(Enter(window.fields.at(field.key()), text), text);
            }
            QVERIFY2(window.buttons.count(press) == 1, where.constData());
            QPushButton *button = window.buttons.at(press);
            const QString totalBefore = window.total->text();

            const QString box = step.contains(QLatin1String("error"))
                                    ? step[QLatin1String("error")].toString()
                                    : step[QLatin1String("message")].toString();
            if (!box.isEmpty()) {
                const TBoxSeen seen =
                    CloseNextBox([button] { QTest::mouseClick(button, Qt::LeftButton); });
                QVERIFY2(seen.seen, where.constData());
                QCOMPARE(seen.text, box);
                QCOMPARE(window.total->text(), totalBefore);
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
                if (press == u"undo")
                    lines.removeLast();
                else
                    lines << step[QLatin1String("line")].toString();
                undoOffered = press == u"calculate";
                QCOMPARE(window.total->text(), step[QLatin1String("total")].toString());
            }
            QCOMPARE(window.memo->toPlainText(), lines.join(u'\n'));
            // The log windows offer the undo after a calculation, until it is used.
            if (window.buttons.count("undo") == 1)
                QCOMPARE(!window.buttons.at("undo")->isHidden(), undoOffered);
        }
    }

  private:
    std::unique_ptr<TStartedProgram> program_;
};

QTEST_MAIN(TSharedCasesTest)
#include "shared_cases_test.moc"
