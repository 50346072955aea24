#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows packages under Wine, each run in a fresh Wine prefix, home and X server of its
# own under WORK_DIR, so that nothing outside it is touched:
#   wine_packages_test.sh installer WORK_DIR SETUP_EXE VERSION PUBLISHER
#       silent install, the program started from its Start-menu shortcut, a second install over the
#       first, silent uninstall; then per user, and into a folder of one's own; the pages' language.
#   wine_packages_test.sh portable WORK_DIR PROGRAM_DIR
#       the program started from the unpacked portable archive.
# WINE and WINESERVER name Wine's programs (default wine64, wineserver).
set -euo pipefail

mode=$1
work=$2
WINE=${WINE:-wine64}
WINESERVER=${WINESERVER:-wineserver}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/home"
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko installer prompts, and no Linux menu entries made from the Windows shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
drive_c=$WINEPREFIX/drive_c

xvfb=
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

# An X server on a display number of its own choosing.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    grep -q '^[0-9]' "$work/display" 2>/dev/null && break
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
[ "$DISPLAY" != ":" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# A Wine server that stays up between the steps, with Wine's own services: each step starts fast.
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p
"$WINE" wineboot.exe --init >"$work/wineboot.log" 2>&1 ||
    fail "wineboot failed: $(cat "$work/wineboot.log")"

# Retries the command for up to $1 seconds until it succeeds.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.5
    done
}
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { ! shown "$1"; }
absent() { [ ! -e "$1" ]; }

# Starts a program (a Windows path, or a Unix path after /unix), waits for its main window
# "Brusvol" and closes it as the close box does; the program must then end.
start_and_close() {
    "$WINE" start "$@" || fail "could not start $*"
    within 90 shown Brusvol || fail "no main window \"Brusvol\" after starting $*"
    "$WINE" taskkill /im brusvol.exe >/dev/null
    within 30 gone Brusvol || fail "the main window stayed open after closing it"
}

# The value of one registry value, or nothing when the key or the value is missing.
reg_value() {
    "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 \{1,\}REG_[A-Z_]\{1,\} \{1,\}//p"
}
key_exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }
# How many entries of "Apps and features" are called Brusvol, per machine and per user.
entries() {
    local root
    for root in HKLM HKCU; do
        "$WINE" reg query "$root\\$uninstall_keys" /s 2>/dev/null | tr -d '\r'
    done | grep -c '^ *DisplayName \{1,\}REG_SZ \{1,\}Brusvol$' || true
}

# Nothing of Brusvol left in the prefix: no file or folder of that name, no settings written.
nothing_left() {
    local left
    left=$(find "$drive_c" -iname '*brusvol*')
    [ -z "$left" ] || fail "left behind: $left"
    [ "$(entries)" -eq 0 ] || fail "an \"Apps and features\" entry is left"
    # Read whole before it is searched: grep -q stops at the first match, and the SIGPIPE that
    # this gives the writer would make the pipeline fail, and hide the keys, under pipefail.
    local keys
    keys=$("$WINE" reg query 'HKCU\Software' /s 2>/dev/null) || true
    if grep -qi brusvol <<<"$keys"; then
        fail "registry keys of Brusvol are left under HKCU\\Software"
    fi
}

uninstall_keys='Software\Microsoft\Windows\CurrentVersion\Uninstall'

installer() {
    local setup=$1 version=$2 publisher=$3
    local dir="$drive_c/Program Files/Brusvol"
    local menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Brusvol.lnk'
    local menu_file="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brusvol.lnk"
    local desktop_file="$drive_c/users/Public/Desktop/Brusvol.lnk"
    local key="HKLM\\$uninstall_keys\\Brusvol"

    echo "Per machine, silently, with the desktop shortcut"
    "$WINE" "$setup" /S /DesktopShortcut || fail "the silent install failed"
    local f
    for f in "$dir/brusvol.exe" "$dir/LICENSE.txt" "$dir/Uninstall.exe" "$menu_file" \
        "$desktop_file"; do
        [ -f "$f" ] || fail "not installed: $f"
    done
    grep -aqF 'C:\Program Files\Brusvol\brusvol.exe' "$menu_file" ||
        fail "the Start-menu shortcut does not point at the installed program"
    local -A expected=(
        [DisplayName]=Brusvol
        [DisplayVersion]=$version
        [Publisher]=$publisher
        [DisplayIcon]='C:\Program Files\Brusvol\brusvol.exe,0'
        [UninstallString]='"C:\Program Files\Brusvol\Uninstall.exe" /AllUsers'
    )
    local name value
    for name in "${!expected[@]}"; do
        value=$(reg_value "$key" "$name")
        [ "$value" = "${expected[$name]}" ] ||
            fail "$name in the Uninstall key is \"$value\", not \"${expected[$name]}\""
    done
    # The size in KiB: the program alone is several MiB.
    value=$(reg_value "$key" EstimatedSize)
    [[ $value =~ ^0x[0-9a-f]{4,}$ ]] || fail "EstimatedSize in the Uninstall key is \"$value\""

    echo "Started from the Start-menu shortcut"
    start_and_close "$menu"

    echo "Installed again over the installed copy"
    "$WINE" "$setup" /S || fail "the second install failed"
    [ -f "$dir/brusvol.exe" ] || fail "the second install lost the program"
    [ "$(entries)" -eq 1 ] || fail "$(entries) entries in \"Apps and features\", not 1"

    echo "Uninstalled silently"
    "$WINE" 'C:\Program Files\Brusvol\Uninstall.exe' /S || fail "the uninstaller did not start"
    # The uninstaller runs on from a copy of itself in the temporary folder.
    within 60 absent "$dir" || fail "the program's folder is still there"
    nothing_left

    echo "Per user, silently, with /CurrentUser; uninstalled without it"
    "$WINE" "$setup" /S /CurrentUser || fail "the per-user install failed"
    local user_dir
    user_dir=$(find "$drive_c/users" -path '*/AppData/Local/Programs/Brusvol' -type d)
    [ -f "$user_dir/brusvol.exe" ] ||
        fail "the per-user install put nothing into AppData\\Local\\Programs"
    [ "$(reg_value "HKCU\\$uninstall_keys\\Brusvol" DisplayName)" = Brusvol ] ||
        fail "no per-user Uninstall key"
    key_exists "$key" && fail "the per-user install wrote the per-machine Uninstall key"
    "$WINE" start /unix "$user_dir/Uninstall.exe" /S || fail "the uninstaller did not start"
    within 60 absent "$user_dir" || fail "the per-user folder is still there"
    nothing_left

    echo "Into a folder given with /D"
    "$WINE" "$setup" /S '/D=C:\Apps\Brusvol' || fail "the install into another folder failed"
    [ -f "$drive_c/Apps/Brusvol/brusvol.exe" ] || fail "/D did not choose the folder"
    absent "$dir" || fail "/D installed into Program Files as well"
    "$WINE" 'C:\Apps\Brusvol\Uninstall.exe' /S || fail "the uninstaller did not start"
    within 60 absent "$drive_c/Apps/Brusvol" || fail "the folder given with /D is still there"
    nothing_left

    # The pages speak the language of Windows, which Wine takes from the locale: a Russian one is
    # compiled here, since the system may have none.
    echo "The installer's language"
    mkdir -p "$work/locale"
    localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" || fail "localedef failed"
    local lang title pid
    for lang in ru_RU.UTF-8 C.UTF-8; do
        case $lang in
        ru_RU.UTF-8) title='Установка Brusvol' ;;
        C.UTF-8) title='Brusvol Setup' ;;
        esac
        LOCPATH=$work/locale LANG=$lang LC_ALL=$lang "$WINE" "$setup" &
        pid=$!
        within 60 shown "$title" || fail "no installer window \"$title\" under LANG=$lang"
        "$WINE" taskkill /f /im "$(basename "$setup")" >/dev/null
        wait "$pid" || true
        within 30 gone "$title" || fail "the installer did not end"
    done
}

portable() {
    local program_dir=$1
    echo "Started from the unpacked archive"
    start_and_close /unix "$program_dir/brusvol.exe"
    local files
    files=$(cd "$program_dir" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$files" = "./LICENSE.txt ./brusvol.exe " ] || fail "the program's folder now holds: $files"
    nothing_left
}

shift 2
"$mode" "$@"
echo "passed"
