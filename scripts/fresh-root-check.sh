#!/usr/bin/env bash
# Runs the README's test command the way a newcomer meets it: in a brand-new
# minimal Debian 12 root (debootstrap --variant=minbase bookworm), on a fresh
# clone of the commit under test, with nothing installed by hand.
#
#   scripts/fresh-root-check.sh [command...]     (default: ./scripts/test.sh)
#
# The mirror is the one this machine's apt sources name. The bare root and the
# .debs debootstrap fetched are kept as tarballs in the cache folder, so later
# runs skip debootstrap; the .debs apt fetches inside the root are kept there
# too. The root lives in a private mount namespace, so neither its /proc,
# /sys and /dev nor the suite's tmpfs mounts can stay behind on the host.
# When the mirror cannot be reached the check is skipped (exit 0), loudly.
#
# LUMETRA_FRESH_ROOT_CACHE  cache folder (default $XDG_CACHE_HOME/lumetra-fresh-root,
#                           without XDG_CACHE_HOME /var/cache/lumetra-fresh-root)
# LUMETRA_FRESH_ROOT_RENEW  1: make the root again even when a cached one exists
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
suite=bookworm
commands=("$@")
[ ${#commands[@]} -eq 0 ] && commands=(./scripts/test.sh)

say() { echo "fresh-root: $*"; }
skip() {
    echo "================================================================" >&2
    echo "fresh-root: SKIPPED: $*" >&2
    echo "================================================================" >&2
    exit 0
}

[ "$(id -u)" -eq 0 ] || { echo "fresh-root: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
"$repo/scripts/ensure-deps.sh" fresh-root

# Prints the first enabled "deb" address for the suite itself, from one-line
# sources.list files and deb822 *.sources files alike.
mirror_from_apt_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" '
            { sub(/#.*/, "") }
            $1 != "deb" { next }
            { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } }
            $(i + 1) == suite { print $i; exit }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Stanzas are separated by blank lines; "Enabled: no" switches one off.
        awk -v suite="$suite" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uris != "") {
                    split(uris, u, " "); print u[1]; found = 1
                }
                types = suites = uris = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); if (found) exit; next }
            {
                key = tolower($1); sub(/:$/, "", key)
                value = $0; sub(/^[^:]*:[ \t]*/, "", value); gsub(/[ \t]+/, " ", value)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "enabled") enabled = tolower(value)
            }
            END { if (!found) flush() }' "$file"
    done
}

mirror="$(mirror_from_apt_sources | grep -E '^(https?|ftp)://' | head -n 1 || true)"
[ -n "$mirror" ] || skip "no enabled network source for Debian $suite in /etc/apt"
mirror="${mirror%/}"
wget -q -T 20 -t 2 -O /dev/null "$mirror/dists/$suite/Release" \
    || skip "the Debian mirror named in /etc/apt cannot be reached; the fresh-root check did not run"

if [ -n "${LUMETRA_FRESH_ROOT_CACHE:-}" ]; then
    cache="$LUMETRA_FRESH_ROOT_CACHE"
elif [ -n "${XDG_CACHE_HOME:-}" ]; then
    cache="$XDG_CACHE_HOME/lumetra-fresh-root"
else
    cache=/var/cache/lumetra-fresh-root
fi
case "$cache/" in "$repo"/*) echo "fresh-root: the cache must lie outside the repository" >&2; exit 1 ;; esac
mkdir -p "$cache/apt-archives/partial"
exec 9>"$cache/lock"
flock 9

# One root per mirror, named by a digest so that no address lands in a file name.
key="$(printf '%s %s' "$mirror" "$suite" | sha256sum | cut -c1-12)"
debs_tarball="$cache/$suite-minbase-$key.debs.tgz"
root_tarball="$cache/$suite-minbase-$key.root.tar.gz"

work="$(mktemp -d "${TMPDIR:-/var/tmp}/lumetra-fresh-root.XXXXXX")"
cleanup() { rm -rf --one-file-system "$work"; }
trap cleanup EXIT
root="$work/root"
mkdir "$root"

if [ "${LUMETRA_FRESH_ROOT_RENEW:-0}" = 1 ] || [ ! -s "$root_tarball" ]; then
    started=$SECONDS
    if [ ! -s "$debs_tarball" ]; then
        say "downloading a minimal Debian $suite from the mirror in /etc/apt"
        debootstrap --variant=minbase --make-tarball="$work/debs.tgz" "$suite" "$work/download" "$mirror" \
            >"$work/debootstrap.log" 2>&1 || { tail -n 30 "$work/debootstrap.log" >&2; exit 1; }
        mv "$work/debs.tgz" "$debs_tarball"
    fi
    say "making the bare root"
    debootstrap --variant=minbase --unpack-tarball="$debs_tarball" "$suite" "$root" "$mirror" \
        >"$work/debootstrap.log" 2>&1 || { tail -n 30 "$work/debootstrap.log" >&2; exit 1; }
    # Drop what a download left behind so the tarball holds only the bare root.
    rm -f "$root"/var/cache/apt/archives/*.deb
    tar -C "$root" --numeric-owner -czf "$work/root.tar.gz" .
    mv "$work/root.tar.gz" "$root_tarball"
    say "bare root made in $((SECONDS - started))s, cached in $cache"
else
    say "unpacking the cached bare root from $cache"
    tar -C "$root" --numeric-owner -xzf "$root_tarball"
fi

cp -L /etc/resolv.conf "$root/etc/resolv.conf"
home=/root
clone="$home/LumetraCalculator"
commit="$(git -C "$repo" rev-parse HEAD)"
# A bundle of HEAD clones exactly the commit under test, whatever branch or
# worktree the checkout is.
git -C "$repo" bundle create "$work/head.bundle" HEAD 2>/dev/null
git -c advice.detachedHead=false clone -q "$work/head.bundle" "$root$clone"
[ "$(git -C "$root$clone" rev-parse HEAD)" = "$commit" ] || { echo "fresh-root: clone is not at $commit" >&2; exit 1; }
say "fresh clone of ${commit:0:12} in $clone"

# What a newcomer's login shell has: no Qt, CI or build variables.
newcomer_env=(HOME="$home" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
              TERM="${TERM:-dumb}" LANG=C.UTF-8 USER=root LOGNAME=root SHELL=/bin/bash)

# Inside a private mount namespace: whatever is mounted there vanishes with it.
# Each command is one shell line, run from the clone; the first failure ends the run.
unshare -m --propagation private bash -euo pipefail -c '
    root="$1"; archives="$2"; clone="$3"; shift 3
    environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    unmount() {
        for dir in var/cache/apt/archives dev sys proc; do
            umount -R "$root/$dir" 2>/dev/null || true
        done
    }
    trap unmount EXIT
    mount --bind /proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    for line in "$@"; do
        started=$SECONDS
        echo "fresh-root: ::: $line"
        status=0
        env -i "${environment[@]}" chroot "$root" /bin/bash -c "cd $clone && $line" || status=$?
        echo "fresh-root: ::: $line exited with $status after $((SECONDS - started))s"
        [ "$status" -eq 0 ] || exit "$status"
    done
' fresh-root "$root" "$cache/apt-archives" "$clone" "${newcomer_env[@]}" -- "${commands[@]}"
