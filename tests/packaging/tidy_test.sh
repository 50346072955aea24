#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether scripts/tidy.sh fails on a finding wherever it stands, in a tree of the test's: a copy of
# the script and .clang-tidy, clean sources and one with a badly named function, in src/ and below,
# and the compile commands of a build folder.
# Usage: tidy_test.sh <tidy.sh> <.clang-tidy> <work folder>
set -euo pipefail

script=$(realpath "$1")
checks=$(realpath "$2")
work=$(realpath -m "$3")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# name | the source with a finding (empty: none) | whether the build folder has compile commands |
# whether it passes | what the output names
cases=(
    "clean sources||yes|passes|clang-tidy: no findings"
    "a finding in src|src/e.cpp|yes|fails|src/e.cpp:1:5: error: invalid case style"
    "a finding in a folder below, among the last files|src/logic/z.cpp|yes|fails|src/logic/z.cpp:1:5: error: invalid case style"
    "no compile commands||no|fails|configure the build first"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name bad commands expected message <<<"$row"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/scripts" "$tree/build" "$tree/src/logic"
    cp "$script" "$tree/scripts/"
    cp "$checks" "$tree/.clang-tidy"
    sources=(src/a.cpp src/b.cpp src/c.cpp src/d.cpp src/e.cpp src/logic/y.cpp src/logic/z.cpp)
    entries=()
    for f in "${sources[@]}"; do
        if [ "$f" = "$bad" ]; then
            echo 'int bad_name() { return 1; }' >"$tree/$f"
        else
            echo "int Good$(basename "$f" .cpp)() { return 1; }" >"$tree/$f"
        fi
        entries+=("{\"directory\": \"$tree\", \"file\": \"$f\", \"command\": \"c++ -std=c++20 -c $f\"}")
    done
    if [ "$commands" = yes ]; then
        (IFS=,; echo "[${entries[*]}]") >"$tree/build/compile_commands.json"
    fi

    actual=passes
    "$tree/scripts/tidy.sh" "$tree/build" >"$work/out" 2>&1 || actual=fails
    [ "$actual" = "$expected" ] || fail "$name: it $actual"
    grep -qF -- "$message" "$work/out" ||
        fail "$name: the output does not name '$message': $(cat "$work/out")"
    if [ "$expected" = fails ] && grep -qF "no findings" "$work/out"; then
        fail "$name: says there are no findings"
    fi
done

[ $failures -eq 0 ] && echo "tidy: ${#cases[@]} cases passed"
exit $((failures > 0))
