#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format makes of it (the repo's .clang-format).
# --fix rewrites the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)

# Tracked and new files alike, never what a build produced.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' |
        while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print)
fi

"$clang_format" "${mode[@]}" "${files[@]}"
echo "clang-format: ${#files[@]} files checked"
