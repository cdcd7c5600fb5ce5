#!/usr/bin/env bash
# Builds the Debian package from a release build of its own (build-release/,
# no tests, so nothing from the test build's cache leaks in) and checks it
# with lintian: any error or warning fails.
#
# The build is reproducible: SOURCE_DATE_EPOCH (the time of the last commit,
# unless already set; without git, the date of the changelog's top entry)
# is exported for the build and CPack, so the resource compiler and the
# archives take their times from it, and the compiler flags keep the
# folders out (cmake/Hardening.cmake). scripts/reproducible-check.sh builds
# it twice and compares.
#
# Writes build-release/lumetracalculator_<version>_<arch>.deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"

"$root/scripts/ensure-deps.sh" package

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)"
fi
if [ -z "$SOURCE_DATE_EPOCH" ]; then
    # " -- Name <address>  Tue, 01 Dec 2026 12:00:00 +0000", Debian's changelog trailer.
    SOURCE_DATE_EPOCH="$(date -d "$(sed -n 's/^ -- .*>  //p' "$root/resources/linux/changelog" | head -n 1)" +%s)"
fi
export SOURCE_DATE_EPOCH

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" -- --no-print-directory >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)

shopt -s nullglob
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package: expected one .deb in $build, found ${#debs[@]}" >&2; exit 1; }
deb="${debs[0]}"

# lintian prints one line a finding; E: and W: lines are what Debian rejects.
report="$(lintian --display-info "$deb" 2>&1 | grep -v "^running with root privileges")" || true
[ -z "$report" ] || echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
    echo "package: lintian found errors or warnings in $deb" >&2
    exit 1
fi
echo "package: $deb (lintian: no errors, no warnings)"
