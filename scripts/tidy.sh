#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy with the checks of .clang-tidy over the program's sources; any finding fails.
# Usage: scripts/tidy.sh <build folder holding compile_commands.json>
# CLANG_TIDY names another clang-tidy than the release's own.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f "${1:?build folder}/compile_commands.json" ]; then
    echo "tidy: no $1/compile_commands.json; configure the build first" >&2
    exit 1
fi
# clang-tidy counts the warnings it suppressed in Qt's headers on stderr, and clang-tidy 19 numbers
# the files it processes: only findings are shown.
find src -name '*.cpp' -print0 | sort -z |
    xargs -0 -P2 -n4 "${CLANG_TIDY:-clang-tidy}" -p "$1" --quiet 2>&1 |
    { grep -v -e '^[0-9]* warnings\? generated\.$' -e '^\[[0-9]*/[0-9]*] Processing file ' || true; }
echo "clang-tidy: no findings"
