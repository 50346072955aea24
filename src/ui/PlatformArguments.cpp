// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformArguments.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace brusvol::ui {

namespace {

#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// The platform and its options, with darkmode=2 added, or nothing when the user chose.
QByteArray PlatformFollowingDarkMode(int argc, char **argv) {
    const bool named = std::any_of(argv, argv + argc, [](const char *argument) {
        return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0;
    });
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) platform = "windows";
    const bool windows = platform == "windows" || platform.startsWith("windows:");
    if (named || !windows || platform.contains("darkmode=")) return {};
    return platform + ":darkmode=2";
}
#else
QByteArray PlatformFollowingDarkMode(int /*argc*/, char ** /*argv*/) { return {}; }
#endif

}  // namespace

TPlatformArguments::TPlatformArguments(int argc, char **argv) : values_(argv, argv + argc) {
    const QByteArray platform = PlatformFollowingDarkMode(argc, argv);
    if (!platform.isEmpty()) {
        added_ = {QByteArray("-platform"), platform};
        for (QByteArray &argument : added_) values_.push_back(argument.data());
    }
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

}  // namespace brusvol::ui
