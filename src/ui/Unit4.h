// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogVolumeForm.h"

// The log volume window after GOST 2708-75.
class TForm4 : public brusvol::ui::TLogVolumeForm {
    Q_OBJECT

  public:
    explicit TForm4(QWidget *parent = nullptr);
};

extern TForm4 *Form4;
