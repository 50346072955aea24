#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of ours differs from what clang-format makes of it (the repo's .clang-format).
# --fix rewrites the files instead. CLANG_FORMAT names another clang-format than the release's own.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)

# Our own folders: a build tree elsewhere (say build-clang/) holds generated sources that are not ours.
folders=(src tests fuzz bench)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files, and new ones under our folders that git does not ignore.
    mapfile -t files < <({
        git ls-files --cached -- '*.h' '*.cpp'
        git ls-files --others --exclude-standard -- "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}"
    } | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print)
fi

"$clang_format" "${mode[@]}" "${files[@]}"
echo "clang-format: ${#files[@]} files checked"
