// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Controls.h"
#include "Messages.h"
#include "ResultMemo.h"

// Works out the volume of boards from four fields: the two buttons hand the fields' texts to one
// tally, which keeps the running total, while the list and the labels only display what it
// returns. Each change to a field goes through a filter before the buttons read it. The handlers
// and the reset on showing run inside Guarded, since the tally reports bad input by throwing.
TForm2 *Form2 = nullptr;

using namespace brusvol::ui;

TForm2::TForm2(QWidget *parent)
    : TCalculatorDialog(
          parent, QStringLiteral("Объем"), QSize(531, 214),
          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    auto &ui = ui_;
    ui.Label1 = AddLabel(this, "Label1", QStringLiteral("Ширина (см)"), {16, 8});
    ui.Label2 = AddLabel(this, "Label2", QStringLiteral("Высота (см)"), {120, 8});
    ui.Label3 = AddLabel(this, "Label3", QStringLiteral("Длина (см)"), {232, 8});
    ui.Label4 = AddLabel(this, "Label4", QStringLiteral("Количество (шт)"), {320, 8});
    ui.Edit1 = Place<QLineEdit>(this, "Edit1", {8, 24, 81, 21});
    ui.Edit2 = Place<QLineEdit>(this, "Edit2", {112, 24, 81, 21});
    ui.Edit3 = Place<QLineEdit>(this, "Edit3", {216, 24, 89, 21});
    ui.Edit4 = Place<QLineEdit>(this, "Edit4", {336, 24, 41, 21});
    // The starting texts go in before the textChanged connections below, so they do not run the
    // filters.
    for (QLineEdit *size : {ui.Edit1, ui.Edit2, ui.Edit3}) size->setText(QStringLiteral("0"));
    ui.Edit4->setText(QStringLiteral("1"));
    ui.Button1 = AddButton(this, "Button1", QStringLiteral("Рассчитать"), {432, 20, 75, 25});
    ui.Memo1 = Place<TResultMemo>(this, "Memo1", {0, 56, 369, 153});
    ui.Label5 = AddLabel(this, "Label5", QStringLiteral("Общий объем составляет"), {387, 56});
    ui.Label6 = AddLabel(this, "Label6", QString(), {432, 80});
    ui.Label7 = AddLabel(this, "Label7", QStringLiteral("кубических метров"), {400, 104});
    // Needs Label5, Label6 and Label7 to exist already, as ShowTotal passes all three on.
    ShowTotal(tally_.Reset());
    ui.Button2 =
        AddButton(this, "Button2", QStringLiteral("Таких досок на куб"), {384, 160, 137, 25});

    NameAfter(ui.Label1, ui.Edit1);
    NameAfter(ui.Label2, ui.Edit2);
    NameAfter(ui.Label3, ui.Edit3);
    NameAfter(ui.Label4, ui.Edit4);
    ui.Memo1->setAccessibleName(QStringLiteral("Расчеты"));
    SetTabOrder({ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Button1, ui.Memo1, ui.Button2});

    connect(ui.Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(ui.Edit2, &QLineEdit::textChanged, this, &TForm2::Edit2Change);
    connect(ui.Edit3, &QLineEdit::textChanged, this, &TForm2::Edit3Change);
    connect(ui.Edit4, &QLineEdit::textChanged, this, &TForm2::Edit4Change);
    connect(ui.Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

// Empties the list and the tally together, so that the total never counts lines no longer
// displayed. The fields keep their texts.
void TForm2::FormShow() {
    Guarded([&] {
        ui_.Memo1->Clear();
        ShowTotal(tally_.Reset());
    });
}

void TForm2::ShowTotal(const std::string &total) {
    // The qualified name is needed: a plain ShowTotal would find this one-argument member and not
    // compile.
    brusvol::ui::ShowTotal(ui_.Label6, QString::fromStdString(total), ui_.Label5, ui_.Label7);
}

void TForm2::Edit1Change() {
    // textChanged also comes for pasted text, so a paste is filtered like typing.
    Guarded([&] { ApplyFilter(ui_.Edit1, &brusvol::KeepDecimalChars); });
}

void TForm2::Edit2Change() {
    Guarded([&] { ApplyFilter(ui_.Edit2, &brusvol::KeepDecimalChars); });
}

void TForm2::Edit3Change() {
    Guarded([&] { ApplyFilter(ui_.Edit3, &brusvol::KeepDecimalChars); });
}

void TForm2::Edit4Change() {
    // The count is in whole boards, so its filter takes no decimal separator, unlike the sizes'.
    Guarded([&] { ApplyFilter(ui_.Edit4, &brusvol::KeepDigits); });
}

void TForm2::Button1Click() {
    Guarded([&] {
        // Runs before the list or the total is touched: if it throws, both still show the last
        // good calculation.
        const brusvol::TTallyResult result =
            tally_.Calculate(ui_.Edit1->text().toStdString(), ui_.Edit2->text().toStdString(),
                             ui_.Edit3->text().toStdString(), ui_.Edit4->text().toStdString());
        ui_.Memo1->AppendLine(QString::fromStdString(result.line));
        ShowTotal(result.totalText);
    });
}

void TForm2::Button2Click() {
    Guarded([&] {
        // Leaves the count, the list and the shown total alone. A board of 10 by 5 by 600 cm holds
        // 0.03 cubic metres, so about 33 make one; with the starting zeros the volume is zero and
        // the division throws.
        const std::string message = tally_.BoardsPerCubicMetre(ui_.Edit1->text().toStdString(),
                                                               ui_.Edit2->text().toStdString(),
                                                               ui_.Edit3->text().toStdString());
        ShowInformation(QString::fromStdString(message));
    });
}
