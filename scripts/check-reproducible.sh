#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether one commit builds to the same bytes: two fresh clones of this checkout's HEAD, in folders
# of different names, each build `make package` and `make package-windows` in turn, with
# SOURCE_DATE_EPOCH unset; then the .deb, brusvol.exe, the portable zip and the installer of the
# two are compared. Names each file that differs; diffoscope, when installed, writes how into
# <work>/diffoscope-<file>.txt. Without a Qt for MinGW at hand the Windows files are left out, with
# a line saying so.
#
#   scripts/check-reproducible.sh [work folder]     (default build/reproducible; `make check-reproducible`)
#
# The clones and their logs stay in the work folder until the next run.
set -euo pipefail

say() { echo "check-reproducible: $*" >&2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(realpath -m "${1:-$root/build/reproducible}")"
started=$SECONDS

commit="$(git -C "$root" rev-parse HEAD)"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    say "uncommitted changes are not part of the check: it builds the commit HEAD, ${commit:0:12}"

# The outer make's settings are not the clones' business; the time must come from the commit.
unset SOURCE_DATE_EPOCH MAKEFLAGS MFLAGS MAKELEVEL

# The clones have no ../shared beside them: they take the Qt for MinGW found (or unpacked) here.
windows=true
qt_log="$(mktemp)"
if QT_MINGW_PREFIX="$("$root/scripts/qt-mingw.sh" 2>"$qt_log")"; then
    export QT_MINGW_PREFIX
else
    windows=false
    say "the Windows files left out: $(tail -n 1 "$qt_log")"
fi
rm -f "$qt_log"

files=(build/default/package/brusvol_*.deb)
if $windows; then
    files+=(build/windows/src/brusvol.exe build/windows/package/Brusvol-*-win64-portable.zip
            build/windows/package/Brusvol-*-win64-setup.exe)
fi

# Differently named folders, at different depths, built one after the other.
clones=("$work/first/brusvol" "$work/second-build/brusvol-copy")
rm -rf "$work"
for clone in "${clones[@]}"; do
    log="$clone.log"
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    say "building ${commit:0:12} in $clone (log: $log)"
    targets=(package)
    $windows && targets+=(package-windows)
    for target in "${targets[@]}"; do
        make -C "$clone" --no-print-directory "$target" >>"$log" 2>&1 ||
            { say "make $target failed in $clone: see $log"; exit 1; }
    done
done

differ=0
for pattern in "${files[@]}"; do
    # shellcheck disable=SC2206 # the pattern names one file in each clone
    first=(${clones[0]}/$pattern) second=(${clones[1]}/$pattern)
    name="${first[0]#"${clones[0]}/"}"
    if [ ! -f "${first[0]}" ] || [ ! -f "${second[0]}" ]; then
        say "$pattern: not built"
        differ=$((differ + 1))
    elif cmp -s "${first[0]}" "${second[0]}"; then
        echo "identical: $name ($(sha256sum <"${first[0]}" | cut -c 1-16))"
    else
        differ=$((differ + 1))
        echo "DIFFERS: $name"
        if command -v diffoscope >/dev/null; then
            report="$work/diffoscope-$(basename "$name").txt"
            diffoscope --text "$report" "${first[0]}" "${second[0]}" >/dev/null 2>&1 || true
            echo "    how: $report"
        fi
    fi
done

elapsed=$((SECONDS - started))
verdict="the same bytes"
[ $differ -eq 0 ] || verdict="$differ of ${#files[@]} differ"
say "${commit:0:12}, built twice: $verdict; wall time $((elapsed / 60)) min $((elapsed % 60)) s"
[ $differ -eq 0 ]
