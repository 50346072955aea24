#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the static Qt 6.4 for 64-bit MinGW that the Windows build links, and prints its prefix.
#
#   scripts/qt-mingw.sh           the prefix, unpacking the shared archive into the cache if needed;
#                                 exit status 1 (and a note on stderr) when there is no Qt at hand
#   scripts/qt-mingw.sh --build   the same, but builds Qt from source when nothing else has it
#
# Tried in order:
#   1. QT_MINGW_PREFIX, an installed Qt;
#   2. the cache directory $BRUSVOL_CACHE_DIR/qt-6.4.2-mingw-w64-static
#      (default ~/.cache/brusvol/...), filled from
#   3. the archive qt-6.4.2-mingw-w64-static.tar.xz: $QT_MINGW_ARCHIVE, else ../shared/toolchains/
#      beside the checkout (or beside the main checkout, from a git worktree);
#   4. with --build, scripts/build-qt-mingw.sh into the cache.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
name=qt-6.4.2-mingw-w64-static
archive_sha256=4a8c42466164ec98dfb5efd31b832938fafad24a7b569132d86a18bbba7bb715
cache_dir="${BRUSVOL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/brusvol}"
cache="$cache_dir/$name"

is_qt() { [ -f "$1/lib/cmake/Qt6/qt.toolchain.cmake" ]; }

if [ -n "${QT_MINGW_PREFIX:-}" ]; then
    is_qt "$QT_MINGW_PREFIX" || { echo "QT_MINGW_PREFIX=$QT_MINGW_PREFIX holds no Qt 6" >&2; exit 1; }
    echo "$QT_MINGW_PREFIX"
    exit 0
fi
if is_qt "$cache"; then
    echo "$cache"
    exit 0
fi

find_archive() {
    if [ -n "${QT_MINGW_ARCHIVE:-}" ]; then
        echo "$QT_MINGW_ARCHIVE"
        return
    fi
    local candidates=("$root/../shared/toolchains/$name.tar.xz")
    # A git worktree lies elsewhere; the main checkout's neighbour is the one CI sees.
    local common
    if common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)"; then
        candidates+=("$(dirname "$common")/../shared/toolchains/$name.tar.xz")
    fi
    for candidate in "${candidates[@]}"; do
        [ -f "$candidate" ] && { echo "$candidate"; return; }
    done
    return 0
}

# Unpacks beside the cache and renames into place, so that two builds unpacking at the same time
# both end with one whole copy.
unpack() {
    local archive="$1"
    echo "Unpacking $archive into $cache" >&2
    echo "$archive_sha256  $archive" | sha256sum --check --quiet >&2
    mkdir -p "$cache_dir"
    tmp="$(mktemp -d "$cache.unpacking.XXXXXX")"
    trap 'rm -rf "$tmp"' EXIT
    tar -xJf "$archive" -C "$tmp"
    mv -T "$tmp/qt6-mingw" "$cache" 2>/dev/null || is_qt "$cache"
    rm -rf "$tmp"
}

archive="$(find_archive)"
if [ -n "$archive" ]; then
    [ -f "$archive" ] || { echo "No archive $archive" >&2; exit 1; }
    unpack "$archive"
elif [ "${1:-}" = --build ]; then
    "$root/scripts/build-qt-mingw.sh" "$cache" >&2
else
    echo "No Qt for MinGW: set QT_MINGW_PREFIX, put $name.tar.xz in ../shared/toolchains/" \
        "(or name it in QT_MINGW_ARCHIVE), or build it with 'make qt-mingw' (30-45 min)" >&2
    exit 1
fi
is_qt "$cache"
echo "$cache"
