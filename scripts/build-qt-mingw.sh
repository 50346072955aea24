#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt for 64-bit Windows that the Windows program links (Core, Gui, Widgets, Test;
# the windows, offscreen and minimal platform plugins; the Windows styles) in the version of the
# host tools, from the running Debian release's own source package qt6-base (6.4.2 on Debian 12,
# 6.8.2 on Debian 13), with Debian's MinGW-w64 GCC (posix threads), and installs it into PREFIX.
# About 1,040 build steps for 6.4.2, 1,120 for 6.8.2: 30-50 minutes on two cores. Prints how long
# it took.
#
#   scripts/build-qt-mingw.sh PREFIX
#
# Needs dpkg-dev (apt-get source), cmake, ninja-build, g++-mingw-w64-x86-64-posix and Debian's Qt
# host tools (qt6-base-dev, qt6-base-dev-tools): scripts/install-deps.sh windows.
set -euo pipefail

prefix="${1:?usage: $0 PREFIX}"
start=$(date +%s)

# moc writes code for its own version, so the Qt for MinGW must be of the host tools' version.
version="$("${QT_HOST_PATH:-/usr}/lib/qt6/libexec/moc" -v | sed -n 's/^moc //p')"
[ -n "$version" ] || { echo "No Qt host tools: install qt6-base-dev-tools" >&2; exit 1; }
# shellcheck source=/dev/null
release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
[ -n "$release" ] || { echo "No release code name in /etc/os-release" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/brusvol-qt-mingw.XXXXXX")"
staging=""
trap 'rm -rf "$work" ${staging:+"$staging"}' EXIT

# The source package through temporary deb-src entries and private package lists: the system's own
# lists and caches stay as they are (with only the source list replaced, apt-get update would
# delete the binary lists). A stable release keeps Qt's upstream version; its fixes may come from
# the updates or the security suite.
mkdir -p "$work/apt/lists/partial"
signed_by="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
{
    echo "deb-src $signed_by http://deb.debian.org/debian $release main"
    echo "deb-src $signed_by http://deb.debian.org/debian $release-updates main"
    echo "deb-src $signed_by http://deb.debian.org/debian-security $release-security main"
} >"$work/apt/sources.list"
apt_options=(
    -o Dir::Etc::SourceList="$work/apt/sources.list"
    -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_options[@]}" update -qq
(cd "$work" && apt-get "${apt_options[@]}" source -qq qt6-base)
source_dir="$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)"
if [ -z "$source_dir" ]; then
    echo "The qt6-base source package of $release is not Qt $version, the host tools' version" >&2
    exit 1
fi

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

# The same options for 6.4.2 and 6.8.2. Debian's sources lack src/3rdparty/wintab, hence no tablet
# events. Without OpenGL the windows platform plugin of 6.4.2 compiles only with dynamic GL off as
# well. Debian's sources of 6.8 make the installed CMake packages skip the plugins by default
# (QT_SKIP_AUTO_PLUGIN_INCLUSION), which cmake/qt-mingw-toolchain.cmake turns back off.
mkdir -p "$(dirname "$prefix")"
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
mv -T "$staging" "$prefix" 2>/dev/null || true
echo "Qt $version for MinGW built into $prefix in $(( ($(date +%s) - start) / 60 )) min"
