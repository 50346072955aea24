#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a fresh minimal Debian, as a new user would there: debootstrap's minbase with
# git and make, a fresh clone of this checkout's HEAD in /work/brusvol and, beside it, a read-only
# ../shared (when there is one). `make test-debian13` runs `CI=true make test` so on Debian 13.
#
#   scripts/debian-chroot.sh <bookworm | trixie | forky> <command...>    e.g. trixie CI=true make test
#
# Needs root and Debian's mirror (DEBIAN_MIRROR, default deb.debian.org). SHARED_DIR= (empty) runs
# it without ../shared, so without the Qt for MinGW found there. The pristine system is
# made once into the cache (~/.cache/brusvol/<release>-minbase, BRUSVOL_CACHE_DIR moves it); each
# run works in a fresh copy, <release>-run beside it, kept until the next run for its logs. Its
# mounts (/proc, /sys, /dev, /dev/pts, ../shared) live in a mount namespace of their own, so they
# end with the run, however it ends. Where the host's apt accepts Release files past their
# Valid-Until date (a frozen copy of the archive, whose testing suite expires within a week), the
# chroot's apt is told the same, and only there.
set -euo pipefail

say() { echo "debian-chroot: $*" >&2; }

# Inside the mount namespace: mount, run the command in the chroot, clean up.
if [ "${1:-}" = --in-namespace ]; then
    shift
    run=$1 shared=$2
    shift 2
    cleanup() {
        # Daemons the command left (wineserver, an X server) hold the mounts: end them by id. Each
        # process's root is compared as a file (-ef), not read by a command per process.
        local p
        for p in /proc/[0-9]*; do
            [ "$p/root" -ef "$run" ] && kill -9 "${p#/proc/}" 2>/dev/null
        done
        umount -R "$run/work/shared" "$run/dev" "$run/sys" "$run/proc" 2>/dev/null || true
    }
    trap cleanup EXIT
    mount -t proc proc "$run/proc"
    mount --rbind /sys "$run/sys"
    mount --rbind /dev "$run/dev"
    if [ -n "$shared" ]; then
        mkdir -p "$run/work/shared"
        mount --bind "$shared" "$run/work/shared"
        mount -o remount,bind,ro "$run/work/shared"
    fi
    cp /etc/resolv.conf "$run/etc/resolv.conf"
    # A host whose network inspects TLS trusts its own certificates (NODE_EXTRA_CA_CERTS): so does
    # the chroot's Node, for npm, as the host's resolver is the chroot's.
    extra_ca=()
    if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
        cp "$NODE_EXTRA_CA_CERTS" "$run/etc/brusvol-host-certificates.crt"
        extra_ca=(NODE_EXTRA_CA_CERTS=/etc/brusvol-host-certificates.crt)
    fi
    chroot "$run" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${extra_ca[@]}" \
        /bin/bash -c 'cd /work/brusvol && exec env "$@"' bash "$@"
    exit
fi

release=${1:-}
shift || true
usage="usage: $0 <bookworm | trixie | forky> <command...>"
case "$release" in
    bookworm | trixie | forky) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { say "needs root (debootstrap, mount, chroot)"; exit 1; }
command -v debootstrap >/dev/null || { say "needs debootstrap (apt-get install debootstrap)"; exit 1; }

root="$(cd "$(dirname "$0")/.." && pwd)"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security="${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
cache_dir="${BRUSVOL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/brusvol}"
base="$cache_dir/$release-minbase"
run="$cache_dir/$release-run"
started=$SECONDS

mkdir -p "$cache_dir"
exec 9>"$cache_dir/$release.lock"
flock -n 9 || { say "another run uses $run"; exit 1; }

# The pristine system, once: made beside its place and renamed, so that a broken debootstrap
# leaves no half system behind.
if [ ! -x "$base/usr/bin/git" ]; then
    say "making a minimal Debian $release in $base"
    rm -rf --one-file-system "$base.new"
    # A debootstrap older than the release has no script of that name: Debian's releases since
    # buster all take sid's.
    script=()
    scripts="${DEBOOTSTRAP_DIR:-/usr/share/debootstrap}/scripts"
    [ -e "$scripts/$release" ] || script=("$scripts/sid")
    debootstrap --variant=minbase --include=git,make "$release" "$base.new" "$mirror" \
        "${script[@]}" >&2
    printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s %s-security main\n' \
        "$mirror" "$release" "$mirror" "$release" "$security" "$release" \
        >"$base.new/etc/apt/sources.list"
    mv "$base.new" "$base"
fi

# A fresh copy; a mount left in the old one by an older run is let go first.
if [ -e "$run" ]; then
    { findmnt -rn -o TARGET | grep -F "$run/" || true; } | sort -r | xargs -r umount -l
    rm -rf --one-file-system "$run"
fi
cp -a "$base" "$run"
host_apt="$(apt-config dump 2>/dev/null || true)"
if grep -qx 'Acquire::Check-Valid-Until "false";' <<<"$host_apt"; then
    say "the host's apt accepts expired Release files: so does the chroot's"
    echo 'Acquire::Check-Valid-Until "false";' >"$run/etc/apt/apt.conf.d/99brusvol-check-valid-until"
fi

commit="$(git -C "$root" rev-parse HEAD)"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    say "uncommitted changes are not part of the run: it runs the commit HEAD, ${commit:0:12}"
git clone -q --no-checkout "$root" "$run/work/brusvol"
git -C "$run/work/brusvol" checkout -q --detach "$commit"

# ../shared beside the checkout or, from a git worktree, beside the main checkout; SHARED_DIR names
# another folder, or none when empty.
if [ -n "${SHARED_DIR+set}" ]; then
    shared="${SHARED_DIR:+$(realpath "$SHARED_DIR")}"
else
    shared=""
    common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir)"
    for candidate in "$root/../shared" "$(dirname "$common")/../shared"; do
        if [ -d "$candidate" ]; then
            shared="$(realpath "$candidate")"
            break
        fi
    done
fi
[ -n "$shared" ] || say "no ../shared beside the clone"

say "running '$*' in a fresh Debian $release (${commit:0:12})"
status=0
unshare --mount --propagation private "$0" --in-namespace "$run" "$shared" "$@" || status=$?
elapsed=$((SECONDS - started))
verdict="passed"
[ $status -eq 0 ] || verdict="FAILED (exit $status)"
say "'$*' on Debian $release: $verdict, wall time $((elapsed / 60)) min $((elapsed % 60)) s"
exit $status
