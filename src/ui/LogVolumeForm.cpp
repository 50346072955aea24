// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogVolumeForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "ArrowButton.h"
#include "Controls.h"
#include "ItemComboBox.h"
#include "Messages.h"
#include "ResultMemo.h"
#include "SchemeColours.h"
#include "logic/log_volume_tables.h"

namespace brusvol::ui {
namespace {

QToolButton *AddArrowButton(QWidget *parent, const char *name, const QRect &geometry,
                            TArrow direction, const QString &accessibleName) {
    auto *button = Place<TArrowButton>(parent, name, geometry, direction);
    // A picture alone tells a screen reader nothing.
    button->setAccessibleName(accessibleName);
    // Like the blank button between them, the arrows stand in for the list's scroll bar.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TLogVolumeForm::TLogVolumeForm(const TLogVolumeFormConfig &config, QWidget *parent)
    : TCalculatorDialog(parent, QString::fromUtf8(config.caption), config.clientSize, config.flags),
      tally_(*config.table) {
    auto &ui = ui_;
    ui.Label1 = AddLabel(this, "Label1", QStringLiteral("Длина бревна (м)"), {40, 8});
    ui.Label2 = AddLabel(this, "Label2", QStringLiteral("диаметр бревна (см)"), {168, 8});
    ui.Label3 = AddLabel(this, "Label3", QStringLiteral("количество"), {312, 8});
    ui.ComboBox1 = new TItemComboBox(this, TLogVolumeTable::LengthKeys(), "3");
    ui.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ui.ComboBox1->setGeometry(56, 32, 49, 21);
    ui.ComboBox2 = new TItemComboBox(this, TLogVolumeTable::DiameterKeys(), "16");
    ui.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ui.ComboBox2->setGeometry(200, 32, 49, 21);
    ui.Edit1 = Place<QLineEdit>(this, "Edit1", {320, 32, 41, 21});
    ui.Edit1->setText(QStringLiteral("1"));
    ui.Button1 = AddButton(this, "Button1", QStringLiteral("Рассчитать"), {328, 72, 73, 25});
    ui.Button2 =
        AddButton(this, "Button2", QStringLiteral("Отменить последний расчет"), {168, 72, 153, 25});
    // At the form font the caption fills the button and meets its focus frame: a pixel smaller,
    // it stands clear of it with every style and font the program uses.
    ui.Button2->setFont(FormFont(10));
    ui.Button2->hide();
    ui.Memo1 = Place<TResultMemo>(this, "Memo1", {8, 112, 289, 241});
    ui.SpeedButton1 = AddArrowButton(this, "SpeedButton1", {296, 112, 17, 65}, TArrow::Up,
                                     QStringLiteral("Прокрутить список вверх"));
    ui.Button3 = AddButton(this, "Button3", QString(), {296, 176, 17, 113});
    ui.SpeedButton2 = AddArrowButton(this, "SpeedButton2", {296, 288, 17, 65}, TArrow::Down,
                                     QStringLiteral("Прокрутить список вниз"));
    ui.Label4 = AddLabel(this, "Label4", QStringLiteral("Общий объем"), {328, 120});
    ui.Label5 = AddLabel(this, "Label5", QString(), {336, 144});
    ui.Label6 = AddLabel(this, "Label6", QStringLiteral("кубометров"), {328, 168});
    ShowTotal(tally_.Reset());
    ui.Label7 =
        AddLabel(this, "Label7", QString::fromUtf8(config.label7Text), config.label7Position);
    ui.Label7->setFont(FormFont(13));
    Recolour();

    NameAfter(ui.Label1, ui.ComboBox1);
    NameAfter(ui.Label2, ui.ComboBox2);
    NameAfter(ui.Label3, ui.Edit1);
    ui.Memo1->setAccessibleName(QStringLiteral("Расчеты"));
    ui.Button3->setAccessibleName(QStringLiteral("Полоса прокрутки"));

    const auto &order = config.tabOrder;
    SetTabOrder({Control(order[0]), Control(order[1]), Control(order[2]), Control(order[3]),
                 Control(order[4]), Control(order[5]), Control(order[6])});

    connect(ui.Edit1, &QLineEdit::textChanged, this, &TLogVolumeForm::Edit1Change);
    connect(ui.Button1, &QPushButton::clicked, this, &TLogVolumeForm::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TLogVolumeForm::Button2Click);
    connect(ui.SpeedButton1, &QToolButton::clicked, this, &TLogVolumeForm::SpeedButton1Click);
    connect(ui.SpeedButton2, &QToolButton::clicked, this, &TLogVolumeForm::SpeedButton2Click);
}

void TLogVolumeForm::changeEvent(QEvent *event) {
    TCalculatorDialog::changeEvent(event);
    // A new palette (a scheme switched while the program runs) reaches the open windows too.
    if (event->type() == QEvent::PaletteChange) Recolour();
}

// The title, which the layout colours by hand, in the colour that suits the window's palette,
// on which it stands. (The arrows see to their own.)
void TLogVolumeForm::Recolour() {
    QPalette title = ui_.Label7->palette();
    title.setColor(QPalette::WindowText, TitleInk(palette()));
    ui_.Label7->setPalette(title);
}

QWidget *TLogVolumeForm::Control(TLogControl control) const {
    switch (control) {
        case TLogControl::ComboBox1:
            return ui_.ComboBox1;
        case TLogControl::ComboBox2:
            return ui_.ComboBox2;
        case TLogControl::Edit1:
            return ui_.Edit1;
        case TLogControl::Button1:
            return ui_.Button1;
        case TLogControl::Button2:
            return ui_.Button2;
        case TLogControl::Memo1:
            return ui_.Memo1;
        case TLogControl::Button3:
            return ui_.Button3;
    }
    return nullptr;
}

void TLogVolumeForm::FinishControls() {
    ui_.ComboBox1->MakeEditable();
    ui_.ComboBox2->MakeEditable();
}

void TLogVolumeForm::FormShow() {
    Guarded([&] {
        ui_.Memo1->Clear();
        const std::string total = tally_.Reset();
        ui_.Button2->hide();
        ShowTotal(total);
    });
}

void TLogVolumeForm::ShowTotal(const std::string &total) {
    brusvol::ui::ShowTotal(ui_.Label5, QString::fromStdString(total), ui_.Label4, ui_.Label6);
}

void TLogVolumeForm::Edit1Change() {
    Guarded([&] { ApplyFilter(ui_.Edit1, &KeepDigits); });
}

void TLogVolumeForm::Button1Click() {
    Guarded([&] {
        const TTallyResult result =
            tally_.Calculate(ui_.ComboBox1->ChosenText(), ui_.ComboBox2->ChosenText(),
                             ui_.Edit1->text().toStdString());
        ui_.Memo1->AppendLine(QString::fromStdString(result.line));
        ShowTotal(result.totalText);
        ui_.Button2->show();
    });
}

void TLogVolumeForm::Button2Click() {
    Guarded([&] {
        // The button is hidden then, but a screen reader's Press or code can still click it.
        if (!tally_.UndoAvailable()) return;
        const std::string total = tally_.Undo();
        ui_.Button2->hide();
        ShowTotal(total);
        ui_.Memo1->setFocus();
        ui_.Memo1->RemoveAppendedLine();
    });
}

void TLogVolumeForm::SpeedButton1Click() {
    Guarded([&] { ui_.Memo1->ScrollOneLine(QAbstractSlider::SliderSingleStepSub); });
}

void TLogVolumeForm::SpeedButton2Click() {
    Guarded([&] { ui_.Memo1->ScrollOneLine(QAbstractSlider::SliderSingleStepAdd); });
}

}  // namespace brusvol::ui
