#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/debian-chroot.sh does without root: the arguments it refuses and the releases it
# takes; and, inside its mount namespace with fake mount, umount and chroot, what the command in the
# chroot is given: the host's extra certificates as the copy inside the chroot (a host path means
# nothing there), the shared folder read-only, and its exit status passed on.
# Usage: debian_chroot_test.sh <debian-chroot.sh> <work folder>
set -euo pipefail

script=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/bin"

# mount and umount record their arguments. chroot records its own, one a line, and the file that
# NODE_EXTRA_CA_CERTS names as the command would find it inside the chroot; then it ends as
# FAKE_CHROOT_STATUS says. id names a user who is not root; debootstrap must never be reached.
# shellcheck disable=SC2016 # expanded by the fakes
for tool in mount umount; do
    printf '#!/bin/sh\necho "%s $*" >>"$FAKE_LOG"\n' "$tool" >"$work/bin/$tool"
done
cat >"$work/bin/chroot" <<'EOF'
#!/bin/bash
root=$1
shift
printf '%s\n' "$@" >"$FAKE_CHROOT_ARGS"
for arg in "$@"; do
    if [[ $arg == NODE_EXTRA_CA_CERTS=* ]]; then
        cat "$root${arg#*=}" >>"$FAKE_CHROOT_CA" 2>/dev/null || echo "(no ${arg#*=} in the chroot)" >>"$FAKE_CHROOT_CA"
    fi
done
exit "${FAKE_CHROOT_STATUS:-0}"
EOF
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\necho "debootstrap reached" >&2\nexit 99\n' >"$work/bin/debootstrap"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_LOG="$work/mounts" FAKE_CHROOT_ARGS="$work/chroot-args" \
    FAKE_CHROOT_CA="$work/chroot-ca" BRUSVOL_CACHE_DIR="$work/cache"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# arguments | exit status | what the one message line says (a user who is not root)
argument_cases=(
    "|2|usage: "
    "buster make test|2|usage: "
    "trixie|2|usage: "
    "bookworm make test|1|needs root"
    "trixie CI=true make test|1|needs root"
    "forky make test|1|needs root"
)
for row in "${argument_cases[@]}"; do
    IFS='|' read -r args status message <<<"$row"
    actual=0
    # shellcheck disable=SC2086 # the arguments are words
    "$script" $args >/dev/null 2>"$work/err" || actual=$?
    [ "$actual" -eq "$status" ] || fail "'$args': exit status $actual, not $status"
    if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qF -- "$message" "$work/err"; then
        fail "'$args': the message is not one line saying '$message': $(cat "$work/err")"
    fi
done

# The host's certificates: a file, a name of none, or none named | a shared folder | the command's
# exit status
echo "host proxy certificate" >"$work/host.crt"
namespace_cases=(
    "file|yes|0"
    "|no|0"
    "missing|no|3"
)
command=(CI=true make test)
for row in "${namespace_cases[@]}"; do
    IFS='|' read -r certificates with_shared status <<<"$row"
    name="certificates '$certificates', shared folder $with_shared, exit status $status"
    run="$work/run" shared=""
    rm -rf "$run" "$FAKE_LOG" "$FAKE_CHROOT_ARGS" "$FAKE_CHROOT_CA"
    mkdir -p "$run/etc"
    [ "$with_shared" = no ] || shared="$work/shared"
    case "$certificates" in
        file) ca="$work/host.crt" ;;
        missing) ca="$work/none.crt" ;;
        *) ca="" ;;
    esac
    actual=0
    (
        unset NODE_EXTRA_CA_CERTS
        [ -z "$ca" ] || export NODE_EXTRA_CA_CERTS="$ca"
        FAKE_CHROOT_STATUS=$status "$script" --in-namespace "$run" "$shared" "${command[@]}"
    ) >/dev/null 2>"$work/err" || actual=$?

    [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, not $status: $(cat "$work/err")"
    [ -s "$FAKE_CHROOT_ARGS" ] || { fail "$name: chroot was not run"; continue; }
    # A clean environment, the command last, as given.
    [ "$(sed -n 2p "$FAKE_CHROOT_ARGS")" = -i ] || fail "$name: the host's environment goes in"
    [ "$(tail -n ${#command[@]} "$FAKE_CHROOT_ARGS")" = "$(printf '%s\n' "${command[@]}")" ] ||
        fail "$name: the command is not passed as given: $(tr '\n' ' ' <"$FAKE_CHROOT_ARGS")"
    if [ "$certificates" = file ]; then
        [ "$(cat "$FAKE_CHROOT_CA" 2>/dev/null)" = "$(cat "$ca")" ] ||
            fail "$name: Node in the chroot is not told of the host's certificates:" \
                "$(cat "$FAKE_CHROOT_CA" 2>/dev/null || echo "NODE_EXTRA_CA_CERTS not set")"
    elif grep -q '^NODE_EXTRA_CA_CERTS=' "$FAKE_CHROOT_ARGS"; then
        fail "$name: $(grep '^NODE_EXTRA_CA_CERTS=' "$FAKE_CHROOT_ARGS") passed on"
    fi
    # The shared folder only when there is one, and read-only; every mount let go at the end.
    if [ -n "$shared" ]; then
        grep -qx "mount -o remount,bind,ro $run/work/shared" "$FAKE_LOG" ||
            fail "$name: the shared folder is not made read-only: $(cat "$FAKE_LOG")"
    elif grep -q '^mount .*work/shared' "$FAKE_LOG"; then
        fail "$name: a shared folder is mounted: $(cat "$FAKE_LOG")"
    fi
    [ "$(tail -n 1 "$FAKE_LOG")" = "umount -R $run/work/shared $run/dev $run/sys $run/proc" ] ||
        fail "$name: the mounts are not let go: $(cat "$FAKE_LOG")"
done

[ $failures -eq 0 ] &&
    echo "debian-chroot: ${#argument_cases[@]} argument and ${#namespace_cases[@]} namespace cases passed"
exit $((failures > 0))
