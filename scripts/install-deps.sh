#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Brusvol need, only those missing.
# Usage: install-deps.sh [--check] [run | test | windows-core | windows | bench | arm64-core | arm64 |
#                         wasm | web]
# run (the default) is what building and running the program need; each other group adds its own
# tools to those. --check installs nothing: it prints one line naming what is missing, so that
# `make build` never asks for root. Without dpkg (not Debian) nothing is checked or installed either.
set -euo pipefail

check=false
group=run
for arg in "$@"; do
    case "$arg" in
        --check) check=true ;;
        run | test | windows-core | windows | bench | arm64-core | arm64 | wasm | web) group=$arg ;;
        *) echo "usage: $0 [--check] [run | test | windows-core | windows | bench | arm64-core |" \
                "arm64 | wasm | web]" >&2; exit 2 ;;
    esac
done

# Debian 12 and 13 name these packages alike; the unversioned clang, clang-format, clang-tidy and
# llvm are each release's own LLVM (14 and 19).
packages=(
    build-essential
    cmake
    ninja-build
    # The windows, with Qt's xcb and offscreen platforms, and fonts with Cyrillic letters.
    qt6-base-dev
    fonts-dejavu-core
    fonts-liberation
    # Qt's own Russian texts, built into the program.
    qt6-translations-l10n
)

# The logic and its tests built for arm64 (run under qemu's user-mode emulator) and for WebAssembly
# (run under Node, which emscripten brings), GoogleTest compiled from its sources for each.
arm64_core=(g++-aarch64-linux-gnu qemu-user)
wasm=(emscripten)

# The web edition and its tests in a real browser: emscripten builds the logic as WebAssembly,
# rsvg-convert draws the icons, Python assembles the page; the browsers run under Node, whose npm
# installs the pinned test tools (tests/web/package-lock.json): Chromium and Firefox ESR headless,
# WebKitGTK's MiniBrowser (libwebkit2gtk-4.1-0, which the driver brings) through WebKitWebDriver in
# an X server of its own, in a Russian locale that the tests compile (locales has the sources).
# Debian 13's webkit2gtk-driver is a transitional package for webkitgtk-webdriver, the same driver
# for the same MiniBrowser. Debian 12 and 13 package npm apart from Node, while a Node from
# elsewhere brings its own: npm only where none is at hand. pdftoppm (poppler-utils) draws the
# first page of a PDF the browser printed, for the web edition's pictures.
web_packages=(emscripten librsvg2-bin python3 chromium firefox-esr webkit2gtk-driver xvfb locales
              nodejs poppler-utils)
command -v npm >/dev/null || web_packages+=(npm)

case "$group" in
    web) packages+=("${web_packages[@]}") ;;
    test | arm64)
        [ "$group" = test ] && packages+=("${web_packages[@]}")
        packages+=(
            googletest
            libgtest-dev
            # The screen reader test: an X server, a window manager and a key sender, a private
            # D-Bus session, the AT-SPI bus and its Python client.
            xvfb
            openbox
            xdotool
            dbus-daemon
            at-spi2-core
            python3-pyatspi
            # clang-format, clang-tidy, the libFuzzer targets (clang with its sanitizer and fuzzer
            # runtimes) and llvm-symbolizer for the sanitizers' reports.
            clang
            libclang-rt-dev
            clang-format
            clang-tidy
            llvm
            # The desktop entry, metainfo, Windows version record, manual page and package tests.
            desktop-file-utils
            appstream
            binutils-mingw-w64-x86-64
            dpkg-dev
            groff-base
            lintian
            "${arm64_core[@]}"
            "${wasm[@]}"
        )
        # The tally sheet's CSV file and clipboard text read by a real spreadsheet, headless, and
        # its cells read back.
        [ "$group" = test ] && packages+=(libreoffice-calc-nogui python3-openpyxl)
        # make test-arm64: the whole program against Debian's arm64 Qt, installed beside the
        # build machine's own (multiarch); its build tools (moc, rcc, uic) are the build machine's.
        [ "$group" = arm64 ] && packages+=(qt6-base-dev-tools qt6-base-dev:arm64)
        ;;
    arm64-core) packages+=(googletest "${arm64_core[@]}") ;;
    # An emscripten build configures the web edition too, which asks for rsvg-convert and Python.
    wasm) packages+=(googletest "${wasm[@]}" librsvg2-bin python3) ;;
    windows-core)
        # make test-windows-core: the MinGW-w64 cross compiler and Wine to run its test programs.
        packages+=(g++-mingw-w64-x86-64-posix wine64)
        ;;
    windows)
        # The Windows program and its tests: the MinGW-w64 cross compiler, Debian's Qt host tools,
        # Wine with its own fonts (Tahoma, "MS Sans Serif"; `wine` brings the wine and wineserver
        # commands, which wine64 only recommends), and what scripts/qt-mingw.sh and
        # build-qt-mingw.sh need to unpack, fetch and build Qt.
        packages+=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools wine64 wine fonts-wine xvfb xz-utils
                   dpkg-dev)
        # The installer (NSIS), and its tests: windows found by title, a Russian locale compiled.
        packages+=(nsis xdotool locales)
        ;;
    bench)
        # make bench: Google Benchmark; for the start-up probes an X server (Xvfb), hyperfine,
        # valgrind (callgrind counts the instructions) and GNU time; Python for the table.
        packages+=(libbenchmark-dev xvfb hyperfine valgrind time python3)
        ;;
esac

if ! command -v dpkg >/dev/null; then
    echo "install-deps: no dpkg, so not installing (Debian would need: ${packages[*]})"
    exit 0
fi

# What dpkg knows of these packages, asked once: a line "name architecture state" for each
# architecture of each (a package removed with its configuration kept is still there).
native="$(dpkg --print-architecture 2>/dev/null)" || native=""
states=$'\n'"$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' \
    "${packages[@]%:*}" 2>/dev/null || true)"$'\n'
# Installed for the build machine or for every architecture, or for the architecture named
# (name:arch, make test-arm64).
installed() {
    local name=${1%:*} arch=$native
    [ "$name" = "$1" ] || arch=${1##*:}
    [[ $states == *$'\n'"$name $arch installed"$'\n'* ||
        $states == *$'\n'"$name all installed"$'\n'* ]]
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if $check; then
    echo "install-deps: missing ${missing[*]}; not installing them here (scripts/install-deps.sh $group does)"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Packages of another architecture (name:arch) need it added to dpkg before apt reads the lists.
for p in "${missing[@]}"; do
    [[ $p == *:* ]] || continue
    arch=${p##*:}
    if [ "$arch" != "$native" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        echo "Adding the architecture $arch to dpkg (multiarch)"
        $sudo dpkg --add-architecture "$arch"
    fi
done
$sudo apt-get update -qq

# Debian 12 (bookworm) and 13 (trixie) are known; testing (forky) and unstable (sid) name these
# packages as 13 does. Elsewhere apt is asked for each name, and what it lacks is named in one line,
# to be installed by hand. BRUSVOL_OS_RELEASE names another os-release file (the script's test).
os_release="${BRUSVOL_OS_RELEASE:-/etc/os-release}"
# shellcheck source=/dev/null
release="$(. "$os_release" 2>/dev/null && echo "${ID:-}-${VERSION_CODENAME:-}")" || release=""
release="${release:-this system}"
case "$release" in
    debian-bookworm | debian-trixie | debian-forky | debian-sid) ask_all=false ;;
    *) ask_all=true ;;
esac

# Whether apt can install the package. The whole answer is read before it is looked at: a reader
# that stops at the first match (grep -q) kills a long answer with SIGPIPE, which pipefail turns
# into "no" at random.
has_candidate() {
    local policy candidate=$'\n[ \t]*Candidate: [^(]'
    policy="$(apt-cache policy "$1" 2>/dev/null)" || return 1
    [[ $'\n'"$policy" =~ $candidate ]]
}

# Wine comes and goes between releases (Debian testing may have none), so it is asked about on
# every release; on one we do not know, every name is.
unknown=()
no_wine=()
for p in "${missing[@]}"; do
    case "$p" in
        wine | wine64 | fonts-wine) has_candidate "$p" || no_wine+=("$p") ;;
        *) if $ask_all && ! has_candidate "$p"; then unknown+=("$p"); fi ;;
    esac
done
if [ ${#unknown[@]} -gt 0 ]; then
    echo "install-deps: ${release} is neither Debian 12 nor 13, and apt has no" \
         "${unknown[*]}: install these (or what this system calls them) by hand, then run" \
         "scripts/install-deps.sh $group again" >&2
    exit 1
fi

# Without Wine the rest is still worth having: the Windows program builds, its tests cannot run.
install=()
for p in "${missing[@]}"; do
    [[ " ${no_wine[*]} " == *" $p "* ]] || install+=("$p")
done
if [ ${#install[@]} -gt 0 ]; then
    echo "Installing: ${install[*]}"
    # Debconf's questions take their defaults. sudo passes on no environment of the caller's, so
    # the setting is given with the command.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${install[@]}"
fi
if [ ${#no_wine[@]} -gt 0 ]; then
    echo "install-deps: ${release} has no Wine (apt has no ${no_wine[*]}): the Windows program" \
         "builds here, but its tests cannot run" >&2
    exit 1
fi
