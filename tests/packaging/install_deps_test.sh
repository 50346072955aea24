#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/install-deps.sh installs, and what its --check names, against a fake dpkg and apt:
# each group on a fresh machine of every kind (an amd64 or arm64 build machine; Debian 12 with a
# user who has sudo, Debian 13 as root without it; npm at hand or not); with packages installed
# already (for the build machine, for another architecture, for both, or removed with their
# configuration kept); on releases it does not know, where apt is asked for each name and answers at
# length (a reader that stops early on apt-cache's answer makes it die of SIGPIPE); without dpkg.
# Usage: install_deps_test.sh <install-deps.sh> <work folder>
set -euo pipefail

script=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work/bin" "$work/tools" "$work/npm"

# What each group installs on a fresh machine, one line per kind of tool: a package added to the
# script is a word here. npm only where no npm is at hand.
run=(build-essential cmake ninja-build qt6-base-dev fonts-dejavu-core fonts-liberation
    qt6-translations-l10n)
web=(emscripten librsvg2-bin python3 chromium firefox-esr webkit2gtk-driver xvfb locales nodejs poppler-utils
    npm)
checks=(googletest libgtest-dev xvfb openbox xdotool dbus-daemon at-spi2-core python3-pyatspi
    clang libclang-rt-dev clang-format clang-tidy llvm
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev groff-base lintian)
arm64_core=(g++-aarch64-linux-gnu qemu-user)
spreadsheet=(libreoffice-calc-nogui python3-openpyxl)
declare -A group=(
    [run]="${run[*]}"
    [web]="${run[*]} ${web[*]}"
    [test]="${run[*]} ${web[*]} ${checks[*]} ${arm64_core[*]} emscripten ${spreadsheet[*]}"
    [arm64]="${run[*]} ${checks[*]} ${arm64_core[*]} emscripten qt6-base-dev-tools qt6-base-dev:arm64"
    [arm64-core]="${run[*]} googletest ${arm64_core[*]}"
    [wasm]="${run[*]} googletest emscripten librsvg2-bin python3"
    [windows-core]="${run[*]} g++-mingw-w64-x86-64-posix wine64"
    [windows]="${run[*]} g++-mingw-w64-x86-64-posix qt6-base-dev-tools wine64 wine fonts-wine xvfb
        xz-utils dpkg-dev nsis xdotool locales"
    [bench]="${run[*]} libbenchmark-dev xvfb hyperfine valgrind time python3"
)

# The fakes. dpkg: the build machine is FAKE_ARCH, FAKE_FOREIGN its other architectures.
# dpkg-query: FAKE_DPKG holds name:arch (installed) or name:arch=state. apt-get and dpkg
# --add-architecture need root (FAKE_UID 0, or through sudo) and are recorded; apt-get installs
# only where debconf would ask nothing. sudo, as Debian's, passes on none of the caller's
# environment (but what the fakes need), and is not installed for root. apt-cache: the candidate
# first, then some 350 kB of version table; FAKE_APT_LACKS names packages without a candidate.
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
case "$1" in
    --print-architecture) echo "$FAKE_ARCH" ;;
    --print-foreign-architectures) for a in $FAKE_FOREIGN; do echo "$a"; done ;;
    --add-architecture)
        [ "$FAKE_UID" = 0 ] || [ -n "${FAKE_SUDO:-}" ] || { echo "dpkg: not root" >&2; exit 2; }
        echo "dpkg $*" >>"$FAKE_APT_LOG" ;;
    *) echo "fake dpkg: $*?" >&2; exit 3 ;;
esac
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
[ "$1" = -W ] && [ "$2" = '-f=${Package} ${Architecture} ${db:Status-Status}\n' ] ||
    { echo "fake dpkg-query: $*?" >&2; exit 3; }
shift 2
status=0
for name; do
    found=no
    for entry in $FAKE_DPKG; do
        state=installed
        case "$entry" in *=*) state=${entry#*=} entry=${entry%=*} ;; esac
        case "$name" in
            *:*) [ "$entry" = "$name" ] || continue ;;
            *) [ "${entry%:*}" = "$name" ] || continue ;;
        esac
        echo "${entry%:*} ${entry#*:} $state"
        found=yes
    done
    [ $found = yes ] || { echo "dpkg-query: no packages found matching $name" >&2; status=1; }
done
exit $status
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$FAKE_UID" = 0 ] || [ -n "${FAKE_SUDO:-}" ] || { echo "E: are you root?" >&2; exit 100; }
[ "$1" != install ] || [ "${DEBIAN_FRONTEND:-}" = noninteractive ] ||
    { echo "apt-get: debconf would wait for answers on the terminal" >&2; exit 100; }
echo "apt-get $*" >>"$FAKE_APT_LOG"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
[ "$FAKE_UID" != 0 ] || { echo "sudo: command not found" >&2; exit 127; }
exec /usr/bin/env -i PATH="$PATH" FAKE_SUDO=1 FAKE_UID="$FAKE_UID" FAKE_APT_LOG="$FAKE_APT_LOG" "$@"
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/bash
[ "$1" = policy ] || exit 2
echo "$2" >>"$FAKE_ASKED"
candidate=1.0-1
[[ " $FAKE_APT_LACKS " == *" $2 "* ]] && candidate="(none)"
printf '%s:\n  Installed: (none)\n  Candidate: %s\n  Version table:\n' "$2" "$candidate"
seq -f '     %g 500 http://deb.example/debian forky/main amd64 Packages' 5000
EOF
printf '#!/bin/sh\n' >"$work/npm/npm"
chmod +x "$work/bin/"* "$work/npm/npm"
# The commands the script and the fakes take from the system; PATH holds no other (so no npm).
for tool in bash env grep seq; do
    ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
export FAKE_APT_LOG="$work/apt.log" FAKE_ASKED="$work/asked"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The words of a row into $words, once each: @group stands for the group's packages, -word and
# -@group take away. (No command is started here or below where bash can do it: the cases are many.)
# shellcheck disable=SC2206 # a group's packages are words
expand() {
    local word p out=()
    local -A drop=() seen=()
    for word in $1; do
        case "$word" in
            -@*) for p in ${group[${word#-@}]}; do drop[$p]=1; done ;;
            -*) drop[${word#-}]=1 ;;
            @*) out+=(${group[${word#@}]}) ;;
            *) out+=("$word") ;;
        esac
    done
    words=()
    for word in "${out[@]}"; do
        [ -n "${drop[$word]:-}${seen[$word]:-}" ] || words+=("$word")
        seen[$word]=1
    done
}

# Whether two lists hold the same words, in any order; $difference names those only in the first
# (+) and those only in the second (-).
same_words() {
    local word
    local -A a=() b=()
    for word in $1; do a[$word]=1; done
    for word in $2; do b[$word]=1; done
    difference=""
    for word in "${!a[@]}"; do
        [ -n "${b[$word]:-}" ] || difference+=" +$word"
    done
    for word in "${!b[@]}"; do
        [ -n "${a[$word]:-}" ] || difference+=" -$word"
    done
    [ -z "$difference" ]
}

# Runs the script with $args on the machine that arch, foreign, installed (dpkg's words, the bare
# ones for the build machine), os (ID and VERSION_CODENAME), uid, npm (yes or no) and lacks describe.
run_case() {
    local entries="" p path="$work/bin:$work/tools"
    expand "$installed"
    for p in "${words[@]}"; do
        [[ $p == *:* ]] || p="$p:$arch"
        entries+=" $p"
    done
    [ "$npm" = no ] || path+=":$work/npm"
    printf 'ID=%s\nVERSION_CODENAME=%s\n' "${os% *}" "${os#* }" >"$work/os-release"
    : >"$FAKE_APT_LOG"
    : >"$FAKE_ASKED"
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    PATH=$path FAKE_ARCH=$arch FAKE_FOREIGN=$foreign FAKE_DPKG=$entries FAKE_UID=$uid \
        FAKE_APT_LACKS=$lacks BRUSVOL_OS_RELEASE="$work/os-release" \
        "$script" $args >"$work/out" 2>"$work/err" || status=$?
}

# What run_case should have done: missing names what the group lacks; apt installs those it has,
# all in one go, after its update and, for another architecture's package, after dpkg is told of
# that architecture; --check only names them, in one line. message: what the one line on stderr
# says, if any.
verify() {
    local name=$1 missing=$2 expected_status=$3 message=$4 g=${args##* } p install=""
    local install_line="apt-get install -y -qq --no-install-recommends "
    local -a out err log asked expected=()
    mapfile -t out <"$work/out"
    mapfile -t err <"$work/err"
    mapfile -t log <"$FAKE_APT_LOG"
    mapfile -t asked <"$FAKE_ASKED"
    [ "$status" -eq "$expected_status" ] || fail "$name: exit status $status, not $expected_status"
    if [ -n "$message" ]; then
        [[ ${#err[@]} -eq 1 && ${err[0]} == *"$message"* ]] ||
            fail "$name: the message is not one line naming '$message': ${err[*]}"
    elif [ ${#err[@]} -gt 0 ]; then
        fail "$name: unexpected message: ${err[*]}"
    fi
    # Debian 12 and 13 are known: apt is asked only whether it has Wine.
    if [[ $os == "debian bookworm" || $os == "debian trixie" ]]; then
        for p in "${asked[@]}"; do
            [[ $p == wine || $p == wine64 || $p == fonts-wine ]] || fail "$name: apt was asked about $p"
        done
    fi

    if [[ " $args " == *" --check "* ]]; then
        [ ${#log[@]} -eq 0 ] || fail "$name: --check ran ${log[*]}"
        # One line naming what is missing (in any order) and the command that installs it.
        local said='^install-deps: missing ([^;]*); not installing them here \(scripts/install-deps\.sh ([a-z0-9-]+) does\)$'
        if [ -z "$missing" ]; then
            [ ${#out[@]} -eq 0 ] || fail "$name: --check says '${out[*]}' with nothing missing"
        elif ! [[ ${#out[@]} -eq 1 && ${out[0]} =~ $said && ${BASH_REMATCH[2]} == "$g" ]]; then
            fail "$name: --check says '${out[*]}', not one line naming what is missing and the group"
        elif ! same_words "${BASH_REMATCH[1]}" "$missing"; then
            fail "$name: --check names as missing$difference (+ not missing, - missing)"
        fi
        return
    fi

    if [ -n "$missing" ]; then
        for p in $missing; do
            [[ " $lacks " == *" $p "* ]] || install+=" $p"
        done
        [ "$expected_status" -eq 0 ] || [[ $message == *"has no Wine"* ]] || install=""
        if [[ " $missing " == *:arm64* && $arch != arm64 && " $foreign " != *" arm64 "* ]]; then
            expected+=("dpkg --add-architecture arm64")
        fi
        expected+=("apt-get update -qq")
        [ -z "$install" ] || expected+=("$install_line${install# }")
    fi
    # The same calls in the same order; the packages of an install in any.
    local calls="" expected_calls="" packages="" expected_packages=""
    for p in "${log[@]}"; do
        [[ $p != "$install_line"* ]] || { packages=${p#"$install_line"} p="${install_line}..."; }
        calls+="$p|"
    done
    for p in "${expected[@]}"; do
        [[ $p != "$install_line"* ]] || { expected_packages=${p#"$install_line"} p="${install_line}..."; }
        expected_calls+="$p|"
    done
    if [ "$calls" != "$expected_calls" ]; then
        fail "$name: dpkg and apt were asked '$calls', not '$expected_calls'"
    elif ! same_words "$packages" "$expected_packages"; then
        fail "$name: apt installs$difference (+ not missing, - missing)"
    fi
}

# Every group on a fresh machine: Debian 12 with a user who has sudo, Debian 13 as root.
cases=0
installed="" lacks=""
for g in "${!group[@]}"; do
    for arch in amd64 arm64; do
        for release in bookworm trixie; do
            for npm in yes no; do
                for check in "--check " ""; do
                    os="debian $release" uid=1000 foreign="" args="$check$g"
                    [ "$release" = bookworm ] || uid=0
                    if [ "$npm" = yes ]; then expand "@$g -npm"; else expand "@$g"; fi
                    missing="${words[*]}"
                    run_case
                    verify "fresh $release, $arch build machine, npm $npm: $args" "$missing" 0 ""
                    cases=$((cases + 1))
                done
            done
        done
    done
done

# Packages installed already, named in dpkg's words: name (for the build machine), name:arch, or
# name:arch=state. On Debian 12 with a user who has sudo, no npm at hand; each with --check and
# without.
# name | build machine | its other architectures | installed | group | what is missing
installed_cases=(
    "all of test|amd64||@test|test|"
    "half of test|amd64||@web|test|@test -@web"
    "the arm64 Qt beside the build machine's|amd64|arm64|@arm64 qt6-base-dev:arm64|arm64|"
    "arm64 known to dpkg, the arm64 Qt not installed|amd64|arm64|@test|arm64|qt6-base-dev-tools qt6-base-dev:arm64"
    "the arm64 Qt, arm64 not known to dpkg yet|amd64||@test|arm64|qt6-base-dev-tools qt6-base-dev:arm64"
    "an arm64 build machine's own Qt|arm64||@arm64|arm64|"
    "an arm64 build machine with the amd64 Qt beside|arm64|amd64|@run qt6-base-dev:amd64|run|"
    "only the arm64 Qt, not the build machine's|amd64|arm64|@run -qt6-base-dev qt6-base-dev:arm64|run|qt6-base-dev"
    "removed with its configuration kept|amd64||@run -qt6-base-dev qt6-base-dev:amd64=config-files|run|qt6-base-dev"
    "fonts for every architecture|arm64||@run -fonts-liberation fonts-liberation:all|run|"
)
os="debian bookworm" uid=1000 npm=no lacks=""
for row in "${installed_cases[@]}"; do
    IFS='|' read -r name arch foreign installed g missing <<<"$row"
    expand "$missing"
    missing="${words[*]}"
    for check in "--check " ""; do
        args="$check$g"
        run_case
        verify "$name: $args" "$missing" 0 ""
        cases=$((cases + 1))
    done
done

# Fresh amd64 machines whose apt may lack packages.
# name | os-release ID | VERSION_CODENAME | group | packages apt lacks | exit status |
# what the one message line names (empty: no message)
apt_cases=(
    "unknown Debian, apt has all|debian|duke|test||0|"
    "other system, apt has all|someos|one|windows||0|"
    "unknown Debian, apt lacks two|debian|duke|run|qt6-base-dev fonts-liberation|1|apt has no qt6-base-dev fonts-liberation:"
    "unknown Debian, apt lacks one|debian|duke|test|clang-tidy|1|apt has no clang-tidy:"
    "testing|debian|forky|test||0|"
    "unstable|debian|sid|run||0|"
    "testing without Wine|debian|forky|windows|wine64 wine fonts-wine|1|has no Wine (apt has no wine64 wine fonts-wine)"
    "other system without Wine|someos|one|windows-core|wine64|1|has no Wine (apt has no wine64)"
    "testing without wine64 alone|debian|forky|windows|wine64|1|has no Wine (apt has no wine64)"
    "Debian 12 without Wine|debian|bookworm|windows-core|wine64|1|has no Wine (apt has no wine64)"
)
arch=amd64 foreign="" installed="" uid=1000 npm=no
for row in "${apt_cases[@]}"; do
    IFS='|' read -r name id codename g lacks expected_status message <<<"$row"
    os="$id $codename" args=$g
    expand "@$g"
    missing="${words[*]}"
    run_case
    verify "$name" "$missing" "$expected_status" "$message"
    cases=$((cases + 1))
done

# Without dpkg nothing is checked or installed, and the group's packages are named; a word it does
# not know is refused.
"$script" --bogus >/dev/null 2>"$work/err" && fail "--bogus is taken"
grep -q '^usage: ' "$work/err" || fail "--bogus: no usage line: $(cat "$work/err")"
expand @windows
for check in --check ""; do
    # shellcheck disable=SC2086 # no word without --check
    PATH="$work/tools" "$script" $check windows >"$work/out" 2>&1 || fail "without dpkg: exit status $?"
    said="$(cat "$work/out")"
    if ! [[ $said =~ ^install-deps:\ no\ dpkg,\ so\ not\ installing\ \(Debian\ would\ need:\ (.*)\)$ ]] ||
        ! same_words "${BASH_REMATCH[1]}" "${words[*]}"; then
        fail "without dpkg: $said"
    fi
done

[ $failures -eq 0 ] && echo "install-deps: $cases cases passed"
exit $((failures > 0))
