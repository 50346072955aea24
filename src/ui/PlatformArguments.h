// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <vector>

namespace brusvol::ui {

// The command line to make the application object with: the program's own, and on Windows with
// a Qt older than 6.5 the platform's option darkmode=2, so that the windows follow the system's
// dark mode as later Qts' do by default. Not added when the command line names a platform or
// QT_QPA_PLATFORM names another one or a darkmode of its own. Must outlive the application.
class TPlatformArguments {
  public:
    TPlatformArguments(int argc, char **argv);
    TPlatformArguments(const TPlatformArguments &) = delete;
    TPlatformArguments &operator=(const TPlatformArguments &) = delete;

    int &Count() { return count_; }
    char **Values() { return values_.data(); }

  private:
    std::vector<QByteArray> added_;
    std::vector<char *> values_;  // ends with a null pointer, as argv does
    int count_ = 0;
};

}  // namespace brusvol::ui
