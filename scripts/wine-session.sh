#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command (e.g. ctest) inside one Wine session for Windows programs with windows: the Wine
# prefix PREFIX, made once, with Wine's null display driver (real Win32 windows that the programs
# draw but no screen shows, so no X server is needed), its server kept up until the command ends.
#
#   scripts/wine-session.sh PREFIX COMMAND...
#
# LOGPIXELS sets the display's dots per inch for the session: 96 (the default) is 100%, 144 is
# 150%, 192 is 200%.
set -euo pipefail

prefix="$1"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Never the user's own display, where the windows would take the focus.
unset DISPLAY WAYLAND_DISPLAY

trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$prefix"
# Makes the prefix the first time; the driver is read when the session's first program starts.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${LOGPIXELS:-96}" /f \
    >/dev/null 2>&1
wineserver -w
wineserver -p
# Starts Wine's own services now, so that they do not hold on to the output of the first program.
wineboot >/dev/null 2>&1
"$@"
