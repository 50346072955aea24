#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building and testing Brusvol need, only those missing.
# Usage: install-deps.sh [--check] [windows-core | windows | bench]
# --check installs nothing: it prints one line naming what is missing, so that `make build` never
# asks for root. Without dpkg (not Debian) nothing is checked or installed either.
set -euo pipefail

check=false
group=""
for arg in "$@"; do
    case "$arg" in
        --check) check=true ;;
        windows-core | windows | bench) group=$arg ;;
        *) echo "usage: $0 [--check] [windows-core | windows | bench]" >&2; exit 2 ;;
    esac
done

packages=(
    build-essential
    cmake
    ninja-build
    googletest
    libgtest-dev
    # The windows, their Qt Test tests and fonts with Cyrillic letters for them offscreen.
    qt6-base-dev
    fonts-dejavu-core
    fonts-liberation
    # Qt's own Russian texts, built into the program.
    qt6-translations-l10n
    # The screen reader test: an X server, a window manager and a key sender, a private D-Bus
    # session, the AT-SPI bus and its Python client.
    xvfb
    openbox
    xdotool
    dbus-daemon
    at-spi2-core
    python3-pyatspi
    # make test also runs clang-format, clang-tidy, the libFuzzer targets (clang with its
    # sanitizer and fuzzer runtimes) and symbolizes sanitizer reports.
    clang-14
    libclang-rt-14-dev
    clang-format-14
    clang-tidy-14
    llvm-14
    # The desktop entry, metainfo, Windows version record, manual page and Debian package tests.
    desktop-file-utils
    appstream
    binutils-mingw-w64-x86-64
    dpkg-dev
    groff-base
    lintian
)

# `scripts/install-deps.sh windows-core` adds what `make test-windows-core` needs: the MinGW-w64
# cross compiler and Wine to run its test programs.
if [ "$group" = windows-core ]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64)
fi

# `scripts/install-deps.sh windows` adds what the Windows program and its tests need: the MinGW-w64
# cross compiler, Debian's Qt host tools, Wine with its own fonts (Tahoma, "MS Sans Serif"), and
# what scripts/qt-mingw.sh and build-qt-mingw.sh need to unpack, fetch and build Qt.
if [ "$group" = windows ]; then
    # `wine` brings the wine and wineserver commands, which wine64 only recommends.
    packages+=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools wine64 wine fonts-wine xvfb xz-utils
               dpkg-dev)
    # The installer (NSIS), and its tests: windows found by title, a Russian locale compiled.
    packages+=(nsis xdotool locales)
fi

# `scripts/install-deps.sh bench` adds what `make bench` needs: Google Benchmark; for the
# start-up probes an X server (Xvfb), hyperfine, valgrind (callgrind counts the instructions)
# and GNU time; Python for the table.
if [ "$group" = bench ]; then
    packages+=(libbenchmark-dev xvfb hyperfine valgrind time python3)
fi

if ! command -v dpkg >/dev/null; then
    echo "install-deps: no dpkg, so not installing (Debian would need: ${packages[*]})"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if $check; then
    echo "install-deps: missing ${missing[*]}; not installing them here (scripts/install-deps.sh${group:+ $group} does)"
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
