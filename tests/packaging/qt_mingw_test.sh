#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Which Qt for MinGW scripts/qt-mingw.sh offers, and the one line it says without one, against fake
# Qt trees: a copy of the script in a folder of its own (no checkout, no archives beside it but the
# test's), host tools that say their version, a cache and a home folder of the test's.
# Usage: qt_mingw_test.sh <qt-mingw.sh> <work folder>
set -euo pipefail

script=$(realpath "$1")
work=$(realpath -m "$2")
unset QT_MINGW_PREFIX QT_MINGW_ARCHIVE QT_HOST_PATH XDG_CACHE_HOME
export GIT_CEILING_DIRECTORIES="$work"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A Qt tree of the given version, as qt-mingw.sh recognises one.
make_qt() {
    mkdir -p "$1/lib/cmake/Qt6" "$1/mkspecs"
    touch "$1/lib/cmake/Qt6/qt.toolchain.cmake"
    echo "QT_VERSION = $2" >"$1/mkspecs/qconfig.pri"
}

# name | host tools' version (-: none) | QT_MINGW_PREFIX's Qt | the cache's Qt | another
# version's cache | archive (junk: a file of another checksum beside the checkout; missing:
# QT_MINGW_ARCHIVE naming no file) | argument | exit status | what stdout is (prefix, cache or
# nothing) | what the one line on stderr names (empty: no line)
cases=(
    "the prefix given|6.8.2|6.8.2|||||0|prefix|"
    "the prefix of other tools, the cache|6.8.2|6.4.2|6.8.2||||0|cache|"
    "a cache holding another version|6.4.2||6.8.2||||1||no Qt 6.4.2 for MinGW at hand (the host tools' version; found: ~/cache/qt-6.4.2-mingw-w64-static: Qt 6.8.2)"
    "nothing at hand|6.8.2|||||--check|1||found: none): put qt-6.8.2-mingw-w64-static.tar.xz in ../shared/toolchains/"
    "versions that do not fit|6.8.2|6.4.2|6.8.1|6.4.2|||1||found: QT_MINGW_PREFIX=@prefix@: Qt 6.4.2; ~/cache/qt-6.4.2-mingw-w64-static: Qt 6.4.2; ~/cache/qt-6.8.2-mingw-w64-static: Qt 6.8.1)"
    "an archive of another checksum|6.8.2||||junk||1||found: ~/shared/toolchains/qt-6.8.2-mingw-w64-static.tar.xz: not a published archive (its SHA-256))"
    "an archive named that is not there|6.8.2||||missing||1||found: ~/gone.tar.xz: no such file)"
    "no host tools|-||6.8.2||||1||No Qt host tools (@host@/lib/qt6/libexec/moc): install qt6-base-dev-tools"
    "an unknown option|6.8.2|6.8.2||||--find|2||usage: "
)

for row in "${cases[@]}"; do
    IFS='|' read -r name moc prefix cache other archive arg status stdout message <<<"$row"
    run="$work/run"
    rm -rf "$run"
    mkdir -p "$run/checkout/scripts" "$run/host/lib/qt6/libexec"
    cp "$script" "$run/checkout/scripts/"
    if [ "$moc" != - ]; then
        printf '#!/bin/sh\necho "moc %s"\n' "$moc" >"$run/host/lib/qt6/libexec/moc"
        chmod +x "$run/host/lib/qt6/libexec/moc"
    fi
    env=(HOME="$run" QT_HOST_PATH="$run/host" BRUSVOL_CACHE_DIR="$run/cache")
    [ -z "$prefix" ] || { make_qt "$run/prefix" "$prefix"; env+=(QT_MINGW_PREFIX="$run/prefix"); }
    [ -z "$cache" ] || make_qt "$run/cache/qt-${moc/-/6.8.2}-mingw-w64-static" "$cache"
    [ -z "$other" ] || make_qt "$run/cache/qt-$other-mingw-w64-static" "$other"
    case "$archive" in
        junk)
            mkdir -p "$run/shared/toolchains"
            echo junk >"$run/shared/toolchains/qt-6.8.2-mingw-w64-static.tar.xz"
            ;;
        missing) env+=(QT_MINGW_ARCHIVE="$run/gone.tar.xz") ;;
    esac

    actual=0
    env "${env[@]}" "$run/checkout/scripts/qt-mingw.sh" $arg >"$run/out" 2>"$run/err" || actual=$?

    case "$stdout" in
        prefix) expected="$run/prefix" ;;
        cache) expected="$run/cache/qt-6.8.2-mingw-w64-static" ;;
        *) expected="" ;;
    esac
    message="${message//@prefix@/$run/prefix}"
    message="${message//@host@/$run/host}"
    [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, not $status"
    [ "$(cat "$run/out")" = "$expected" ] || fail "$name: printed '$(cat "$run/out")', not '$expected'"
    if [ -n "$message" ]; then
        if [ "$(wc -l <"$run/err")" -ne 1 ] || ! grep -qF -- "$message" "$run/err"; then
            fail "$name: the message is not one line naming '$message': $(cat "$run/err")"
        fi
    elif [ -s "$run/err" ]; then
        fail "$name: unexpected message: $(cat "$run/err")"
    fi
done

[ $failures -eq 0 ] && echo "qt-mingw: ${#cases[@]} cases passed"
exit $((failures > 0))
