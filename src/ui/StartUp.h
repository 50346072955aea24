// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "Unit1.h"

namespace brusvol::ui {

// The program's start-up, between making the application object and running its event loop:
// names the application "Brusvol", reads the decimal separator and watches it, creates the
// windows Form1 to Form4 in that order and shows Form1, the main window. The returned main
// window owns the other three.
std::unique_ptr<TForm1> StartUp();

}  // namespace brusvol::ui
