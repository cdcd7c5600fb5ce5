#!/usr/bin/env bash
# Builds the Debian package from a release build of its own (build-release/,
# no tests, so nothing from the test build's cache leaks in) and checks it
# with lintian: any error or warning fails.
#
# Writes build-release/lumetracalculator_<version>_<arch>.deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"

"$root/scripts/ensure-deps.sh" package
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
