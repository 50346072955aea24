#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt 6.4.2 for 64-bit Windows that the Windows program links (Core, Gui, Widgets,
# Test; the windows, offscreen and minimal platform plugins; the Windows styles) from Debian 12's
# own source package qt6-base, with Debian's MinGW-w64 GCC (posix threads), and installs it into
# PREFIX. About 1,040 build steps: 30-45 minutes on two cores. Prints how long it took.
#
#   scripts/build-qt-mingw.sh PREFIX
#
# Needs dpkg-dev (apt-get source), cmake, ninja-build, g++-mingw-w64-x86-64-posix and Debian's Qt
# host tools (qt6-base-dev, qt6-base-dev-tools): scripts/install-deps.sh windows.
set -euo pipefail

prefix="${1:?usage: $0 PREFIX}"
start=$(date +%s)
work="$(mktemp -d "${TMPDIR:-/tmp}/brusvol-qt-mingw.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The source package through a temporary deb-src entry and private package lists: the system's own
# lists and caches stay as they are (with only the source list replaced, apt-get update would
# delete the binary lists).
mkdir -p "$work/apt/lists/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
    "http://deb.debian.org/debian bookworm main" >"$work/apt/sources.list"
apt_options=(
    -o Dir::Etc::SourceList="$work/apt/sources.list"
    -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_options[@]}" update -qq
(cd "$work" && apt-get "${apt_options[@]}" source -qq qt6-base)
source_dir="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-6.4.2*' | head -n 1)"
[ -n "$source_dir" ] || { echo "apt-get source gave no qt6-base 6.4.2" >&2; exit 1; }

cat >"$work/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Debian's sources lack src/3rdparty/wintab, hence no tablet events. Without OpenGL the windows
# platform plugin of 6.4.2 compiles only with dynamic GL off as well.
staging="$(mktemp -d "$prefix.installing.XXXXXX")"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_static_runtime=ON \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
    -DCMAKE_INSTALL_PREFIX="$staging"
cmake --build "$work/build"
cmake --install "$work/build"

# Into place by one rename, so that a build looking for the prefix sees all of it or nothing.
mv -T "$staging" "$prefix" 2>/dev/null || rm -rf "$staging"
echo "Qt for MinGW built into $prefix in $(( ($(date +%s) - start) / 60 )) min"
