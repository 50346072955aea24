// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

namespace brusvol::ui {

// The separator that a regional setting gives: its one character when it is a single ASCII
// character, else the point.
char SeparatorOf(const QString &setting);

// Reads the user's decimal separator and hands it to the logic.
void ReadUserDecimalSeparator();

// Reads the separator again whenever the system announces a change of the regional settings,
// for as long as owner lives.
void WatchDecimalSeparator(QObject *owner);

// Makes the numeric keypad's decimal key type the decimal separator in every field, as it does
// on Windows, for as long as owner lives. The main keyboard's "." and "," stay as they are.
void KeypadTypesSeparator(QObject *owner);

}  // namespace brusvol::ui
