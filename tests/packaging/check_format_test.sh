#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/check-format.sh checks and fixes, in a tree of the test's: a copy of the script and
# .clang-format, one misformatted file in each of our folders and one outside them; first without
# git, then as a checkout where some files are tracked and others new.
# Usage: check_format_test.sh <check-format.sh> <.clang-format> <work folder>
set -euo pipefail

script=$(realpath "$1")
style=$(realpath "$2")
work=$(realpath -m "$3")
export GIT_CEILING_DIRECTORIES="$work"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Ours, misformatted: a header and a source in each folder; not ours: a generated file in a build
# tree, and in a checkout one that git ignores.
ours=(src/a.h src/b.cpp tests/c.cpp fuzz/d.cpp bench/e.h)

for kind in plain checkout; do
    theirs=(build-clang/gen.cpp)
    [ $kind = plain ] || theirs+=(src/ignored.cpp)
    tree="$work/$kind"
    rm -rf "$tree"
    mkdir -p "$tree/scripts"
    cp "$script" "$tree/scripts/"
    cp "$style" "$tree/.clang-format"
    for f in "${ours[@]}" "${theirs[@]}"; do
        mkdir -p "$tree/$(dirname "$f")"
        printf 'int  f( ) {return 1;}\n' >"$tree/$f"
    done
    if [ $kind = checkout ]; then
        # Half of ours tracked, the rest new; theirs ignored.
        git -C "$tree" init -q
        printf '/%s\n' "${theirs[@]}" >"$tree/.gitignore"
        git -C "$tree" add "${ours[@]:0:3}"
    fi

    status=0
    "$tree/scripts/check-format.sh" >"$tree.out" 2>&1 || status=$?
    [ $status -ne 0 ] || fail "$kind: misformatted files pass the check"
    for f in "${ours[@]}"; do
        grep -qF "$f" "$tree.out" || fail "$kind: $f is not named"
    done
    for f in "${theirs[@]}"; do
        ! grep -qF "$f" "$tree.out" || fail "$kind: $f, not ours, is checked"
    done

    "$tree/scripts/check-format.sh" --fix >/dev/null 2>&1 || fail "$kind: --fix fails"
    "$tree/scripts/check-format.sh" >"$tree.out" 2>&1 ||
        fail "$kind: after --fix the check still fails: $(cat "$tree.out")"
    grep -qF "clang-format: ${#ours[@]} files checked" "$tree.out" ||
        fail "$kind: not every file of ours counted: $(cat "$tree.out")"
    [ "$(cat "$tree/${theirs[0]}")" = 'int  f( ) {return 1;}' ] || fail "$kind: --fix rewrote ${theirs[0]}"
done

[ $failures -eq 0 ] && echo "check-format: both trees as expected"
exit $((failures > 0))
