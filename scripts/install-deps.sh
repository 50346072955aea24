#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Brusvol need, only those missing.
set -euo pipefail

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
    # make test also runs clang-format, the libFuzzer targets (clang with its sanitizer and
    # fuzzer runtimes) and symbolizes sanitizer reports.
    clang-14
    libclang-rt-14-dev
    clang-format-14
    llvm-14
    # The desktop entry, metainfo, Windows version record and Debian package tests.
    desktop-file-utils
    appstream
    binutils-mingw-w64-x86-64
    dpkg-dev
)

# `scripts/install-deps.sh windows-core` adds what `make test-windows-core` needs: the MinGW-w64
# cross compiler and Wine to run its test programs.
if [ "${1:-}" = windows-core ]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64)
fi

# `scripts/install-deps.sh windows` adds what the Windows program and its tests need: the MinGW-w64
# cross compiler, Debian's Qt host tools, Wine with its own fonts ("MS Sans Serif") and an X server
# for its windows, and what scripts/build-qt-mingw.sh needs to fetch and build Qt's sources.
if [ "${1:-}" = windows ]; then
    packages+=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools wine64 fonts-wine xvfb xz-utils
               dpkg-dev)
    # The installer (NSIS), and its tests: windows found by title, a Russian locale compiled.
    packages+=(nsis xdotool locales)
fi

# `scripts/install-deps.sh bench` adds what `make bench` needs: Google Benchmark, hyperfine and
# GNU time for the start-up probes, Python for the table.
if [ "${1:-}" = bench ]; then
    packages+=(libbenchmark-dev hyperfine time python3)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
