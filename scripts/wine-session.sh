#!/usr/bin/env bash
# Runs a command (e.g. ctest) inside one Wine session for Windows programs with windows: a private
# X server (Xvfb, on a display number it picks itself), the Wine prefix PREFIX made once and its
# server kept up until the command ends, then both stopped.
#
#   scripts/wine-session.sh PREFIX COMMAND...
set -euo pipefail

prefix="$1"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
stop() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

# Xvfb writes the display number it took to the descriptor it is given.
exec {display_fd}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 2>/dev/null)
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

mkdir -p "$prefix"
wineserver -p
wineboot --init >/dev/null 2>&1
"$@"
