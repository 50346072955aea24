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

}  // namespace brusvol::ui
