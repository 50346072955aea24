// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit4.h"

#include "logic/log_volume_tables.h"

// Sets up the same shared form as the GOST 2708-75 window, with its own volume table.
TForm4 *Form4 = nullptr;

namespace {

using brusvol::ui::TLogControl;

// Unlike kForm3, this adds the system menu and minimise button, and the tab order starts at Edit1
// and reaches Button2 before Button1.
constexpr brusvol::ui::TLogVolumeFormConfig kForm4{
    .caption = "Кубатура (ГОСТ 2708-75 )",
    .clientSize = QSize(414, 359),
    .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
    .label7Text = "ГОСТ 2708-75 ",
    .label7Position = QPoint(320, 200),
    .tabOrder = {TLogControl::Edit1, TLogControl::ComboBox2, TLogControl::ComboBox1,
                 TLogControl::Button2, TLogControl::Button1, TLogControl::Memo1,
                 TLogControl::Button3},
    .table = &brusvol::GostVolumes,
};

}  // namespace

TForm4::TForm4(QWidget *parent) : TLogVolumeForm(kForm4, parent) {}
