#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/install-deps.sh installs, by release, against a fake apt: dpkg knows no package,
# apt-cache answers at length (as the real one does for a package with many versions), apt-get
# records what it is asked. A reader that stops early on apt-cache's answer makes it die of SIGPIPE.
# Usage: install_deps_test.sh <install-deps.sh> <work folder>
set -euo pipefail

script=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work/bin"

# dpkg knows no package and no foreign architecture; adding one is recorded with apt's calls.
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
case "$1" in
    --print-architecture) echo amd64 ;;
    --print-foreign-architectures) ;;
    --add-architecture) echo "dpkg $*" >>"$FAKE_APT_LOG" ;;
    *) exit 1 ;;
esac
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$FAKE_APT_LOG"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
# The candidate first, then some 350 kB of version table; FAKE_APT_LACKS names packages without one.
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/bash
[ "$1" = policy ] || exit 2
candidate=1.0-1
[[ " $FAKE_APT_LACKS " == *" $2 "* ]] && candidate="(none)"
printf '%s:\n  Installed: (none)\n  Candidate: %s\n  Version table:\n' "$2" "$candidate"
seq -f '     %g 500 http://deb.example/debian forky/main amd64 Packages' 5000
EOF
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_APT_LOG="$work/apt.log"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The packages of a group, in the script's order, as its --check names them.
group_packages() {
    "$script" --check "$1" | sed -n 's/^install-deps: missing \(.*\); not installing.*/\1/p'
}

# name | os-release ID | VERSION_CODENAME | group | packages apt lacks | exit status |
# what the one message line names (empty: no message)
cases=(
    "unknown Debian, apt has all|debian|duke|test||0|"
    "other system, apt has all|someos|one|windows||0|"
    "unknown Debian, apt lacks two|debian|duke|run|qt6-base-dev fonts-liberation|1|apt has no qt6-base-dev fonts-liberation:"
    "unknown Debian, apt lacks one|debian|duke|test|clang-tidy|1|apt has no clang-tidy:"
    "testing|debian|forky|test||0|"
    "unstable|debian|sid|run||0|"
    "testing without Wine|debian|forky|windows|wine64 wine fonts-wine|1|has no Wine (apt has no wine64 wine fonts-wine)"
    "other system without Wine|someos|one|windows-core|wine64|1|has no Wine (apt has no wine64)"
    "testing without wine64 alone|debian|forky|windows|wine64|1|has no Wine (apt has no wine64)"
    "arm64 Qt beside the build machine's|debian|trixie|arm64||0|"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name id codename group lacks status message <<<"$row"
    printf 'ID=%s\nVERSION_CODENAME=%s\n' "$id" "$codename" >"$work/os-release"
    : >"$FAKE_APT_LOG"
    actual=0
    BRUSVOL_OS_RELEASE="$work/os-release" FAKE_APT_LACKS="$lacks" \
        "$script" "$group" >"$work/out" 2>"$work/err" || actual=$?

    # All that is missing in one go, but what apt lacks; nothing when a package is unknown.
    expected=""
    if [ -z "$message" ] || [[ $message == *"has no Wine"* ]]; then
        for p in $(group_packages "$group"); do
            [[ " $lacks " == *" $p "* ]] || expected+="${expected:+ }$p"
        done
        expected="install -y -qq --no-install-recommends $expected"
    fi
    installs="$(grep '^install ' "$FAKE_APT_LOG" || true)"

    # Another architecture's packages: dpkg is told of it before apt reads the lists.
    if [[ " $expected " == *:arm64* ]] &&
        [ "$(grep -m2 -e '^dpkg --add-architecture' -e '^update' "$FAKE_APT_LOG" | tr '\n' '|')" \
            != "dpkg --add-architecture arm64|update -qq|" ]; then
        fail "$name: arm64 is not added to dpkg before apt's update: $(tr '\n' '|' <"$FAKE_APT_LOG")"
    fi
    [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, not $status"
    [ "$installs" = "$expected" ] || fail "$name: apt-get ${installs:-was not asked}, not $expected"
    if [ -n "$message" ]; then
        if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qF -- "$message" "$work/err"; then
            fail "$name: the message is not one line naming '$message': $(cat "$work/err")"
        fi
    elif [ -s "$work/err" ]; then
        fail "$name: unexpected message: $(cat "$work/err")"
    fi
done

[ $failures -eq 0 ] && echo "install-deps: ${#cases[@]} cases passed"
exit $((failures > 0))
