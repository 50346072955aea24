// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include "logic/log_volume_tables.h"

// Sets up the shared log volume form as the ISO 4480-83 window, whose behaviour comes wholly from
// the base class.
TForm3 *Form3 = nullptr;

namespace {

using brusvol::ui::TLogControl;

// Static storage, so the settings outlive the window built from them. The table pointer decides
// which volumes it uses.
constexpr brusvol::ui::TLogVolumeFormConfig kForm3{
    .caption = "Кубатура (ISO 4480-83)",
    .clientSize = QSize(414, 360),
    .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
    .label7Text = "ISO 4480-83",
    .label7Position = QPoint(328, 200),
    .tabOrder = {TLogControl::ComboBox1, TLogControl::ComboBox2, TLogControl::Edit1,
                 TLogControl::Button1, TLogControl::Button2, TLogControl::Memo1,
                 TLogControl::Button3},
    .table = &brusvol::IsoVolumes,
};

}  // namespace

TForm3::TForm3(QWidget *parent) : TLogVolumeForm(kForm3, parent) {}
