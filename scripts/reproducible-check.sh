#!/usr/bin/env bash
# Builds the Debian package twice from the same sources, in the checkout and
# in a copy under a differently named folder (so the source and build
# folders differ), each with scripts/package.sh and the same
# SOURCE_DATE_EPOCH, and fails when the two .debs are not byte for byte the
# same; then it names the files inside that differ.
#
# The copy holds what a build of the checkout sees: the tracked files as they
# are now and new files git does not ignore. The checkout's own build in
# build-release/ is reused when it is up to date (as after package.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/ensure-deps.sh" package
command -v git >/dev/null 2>&1 || { echo "reproducible: needs git to list the sources" >&2; exit 1; }
# The copy has no history: both builds take the time from here.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH

work="$(mktemp -d "${TMPDIR:-/var/tmp}/lumetra-reproducible.XXXXXX")"
trap 'rm -rf "$work"' EXIT
copy="$work/another-checkout-of-LumetraCalculator"
mkdir "$copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard) \
    | (cd "$root" && while IFS= read -r -d '' file; do
           [ -e "$file" ] && printf '%s\0' "$file"
       done) \
    | (cd "$root" && xargs -0 -r cp --parents -P -t "$copy")

started=$SECONDS
"$root/scripts/package.sh" >"$work/first.log" 2>&1 || { cat "$work/first.log" >&2; exit 1; }
echo "reproducible: built in $root/build-release/ ($((SECONDS - started))s)"
started=$SECONDS
"$copy/scripts/package.sh" >"$work/second.log" 2>&1 || { cat "$work/second.log" >&2; exit 1; }
echo "reproducible: built again in $copy/build-release/ ($((SECONDS - started))s)"

first="$(ls "$root"/build-release/*.deb)"
second="$(ls "$copy"/build-release/*.deb)"
if cmp -s "$first" "$second"; then
    echo "reproducible: the two packages are identical ($(sha256sum "$first" | cut -c1-16)…, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
    exit 0
fi

echo "reproducible: the two packages differ" >&2
for side in first second; do
    deb="${!side}"
    mkdir -p "$work/$side"
    dpkg-deb -R "$deb" "$work/$side/tree"
    # Names, modes, owners and times of the archive's entries.
    dpkg-deb -c "$deb" >"$work/$side/listing"
done
diff "$work/first/listing" "$work/second/listing" >&2 || true
diff -r "$work/first/tree" "$work/second/tree" >&2 || true
exit 1
