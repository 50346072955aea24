#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the static Qt for 64-bit MinGW that the Windows build links, and prints its prefix. Only a
# Qt of the host tools' version will do (Debian's moc, rcc, uic: 6.4.2 on Debian 12, 6.8.2 on
# Debian 13), since moc writes code for the headers of its own version.
#
#   scripts/qt-mingw.sh           the prefix, unpacking an archive into the cache if needed
#   scripts/qt-mingw.sh --check   whether one is at hand, unpacking nothing: its prefix or archive
#   scripts/qt-mingw.sh --build   the prefix, building Qt from source when none is at hand
#
# Without one: exit status 1 and one line on stderr (the version needed, what was found, how to get
# one). Offered, in this order:
#   1. QT_MINGW_PREFIX, an installed Qt;
#   2. the cache $BRUSVOL_CACHE_DIR/qt-<version>-mingw-w64-static (default ~/.cache/brusvol/...),
#      filled from
#   3. the archives: $QT_MINGW_ARCHIVE, then every qt-*-mingw-w64-static.tar.xz in
#      ../shared/toolchains/ beside the checkout (or beside the main checkout, from a git
#      worktree); an archive is taken for the version whose published SHA-256 it has;
#   4. with --build, scripts/build-qt-mingw.sh into the cache.
set -euo pipefail

# The published archives' SHA-256, by Qt version.
declare -A published_sha256=(
    [6.4.2]=4a8c42466164ec98dfb5efd31b832938fafad24a7b569132d86a18bbba7bb715
    [6.8.2]=1f68a46dc9bc7d16ba5a5e51a68f9ac0783530325766a5f101688aca303e1c96
)

mode="${1:-}"
case "$mode" in
    "" | --check | --build) ;;
    *) echo "usage: $0 [--check | --build]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
cache_dir="${BRUSVOL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/brusvol}"
host_moc="${QT_HOST_PATH:-/usr}/lib/qt6/libexec/moc"

# Paths in the one line, shorter.
show() { echo "${1/#$HOME\//\~/}"; }

fail() {
    echo "$*" >&2
    exit 1
}

need="$("$host_moc" -v 2>/dev/null | sed -n 's/^moc //p')" || true
[ -n "$need" ] || fail "No Qt host tools ($host_moc): install qt6-base-dev-tools"
name="qt-$need-mingw-w64-static"
cache="$cache_dir/$name"

qt_version() { sed -n 's/^QT_VERSION = //p' "$1/mkspecs/qconfig.pri" 2>/dev/null || true; }
described() {
    local version
    version="$(qt_version "$1")"
    if [ -n "$version" ]; then echo "Qt $version"; else echo "no Qt"; fi
}
is_qt() { [ -f "$1/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ "$(qt_version "$1")" = "$need" ]; }

found=()

if [ -n "${QT_MINGW_PREFIX:-}" ]; then
    if is_qt "$QT_MINGW_PREFIX"; then
        echo "$QT_MINGW_PREFIX"
        exit 0
    fi
    found+=("QT_MINGW_PREFIX=$QT_MINGW_PREFIX: $(described "$QT_MINGW_PREFIX")")
fi
if is_qt "$cache"; then
    echo "$cache"
    exit 0
fi
for other in "$cache_dir"/qt-*-mingw-w64-static; do
    [ -d "$other" ] && found+=("$(show "$other"): $(described "$other")")
done

# Every archive offered, each once.
archives() {
    [ -n "${QT_MINGW_ARCHIVE:-}" ] && echo "$QT_MINGW_ARCHIVE"
    local dirs=("$root/../shared/toolchains")
    # A git worktree lies elsewhere; the main checkout's neighbour is the one CI sees.
    local common
    if common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)"; then
        dirs+=("$(dirname "$common")/../shared/toolchains")
    fi
    local dir
    for dir in "${dirs[@]}"; do
        [ -d "$dir" ] && realpath "$dir"/qt-*-mingw-w64-static.tar.xz 2>/dev/null
    done
    return 0
}

# The version whose published checksum the archive has, or nothing.
archive_version() {
    local sum version
    sum="$(sha256sum "$1" | cut -d ' ' -f 1)"
    for version in "${!published_sha256[@]}"; do
        [ "${published_sha256[$version]}" = "$sum" ] && echo "$version"
    done
    return 0
}

archive=""
while read -r candidate; do
    [ -n "$candidate" ] || continue
    if [ ! -f "$candidate" ]; then
        found+=("$(show "$candidate"): no such file")
        continue
    fi
    version="$(archive_version "$candidate")"
    if [ "$version" = "$need" ]; then
        archive="$candidate"
        break
    fi
    if [ -n "$version" ]; then
        found+=("$(show "$candidate"): Qt $version")
    else
        found+=("$(show "$candidate"): not a published archive (its SHA-256)")
    fi
done < <(archives | awk '!seen[$0]++')

if [ -n "$archive" ]; then
    if [ "$mode" = --check ]; then
        echo "$archive"
        exit 0
    fi
    # Unpacks beside the cache and renames into place, so that two builds unpacking at the same
    # time both end with one whole copy.
    echo "Unpacking $archive into $cache" >&2
    mkdir -p "$cache_dir"
    tmp="$(mktemp -d "$cache.unpacking.XXXXXX")"
    trap 'rm -rf "$tmp"' EXIT
    tar -xJf "$archive" -C "$tmp"
    mv -T "$tmp/qt6-mingw" "$cache" 2>/dev/null || true
elif [ "$mode" = --build ]; then
    "$root/scripts/build-qt-mingw.sh" "$cache" >&2
else
    seen="none"
    if [ ${#found[@]} -gt 0 ]; then
        seen="$(printf '%s; ' "${found[@]}")"
        seen="${seen%; }"
    fi
    fail "no Qt $need for MinGW at hand (the host tools' version; found: $seen): put" \
        "$name.tar.xz in ../shared/toolchains/, set QT_MINGW_PREFIX to an installed one," \
        "or build it with 'make qt-mingw' (30-50 min)"
fi
is_qt "$cache" || fail "$(show "$cache") holds no Qt $need for MinGW"
echo "$cache"
