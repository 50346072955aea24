// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogVolumeForm.h"

// The log volume window after ISO 4480-83.
class TForm3 : public brusvol::ui::TLogVolumeForm {
    Q_OBJECT

  public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;
