#!/usr/bin/env bash
# Builds LumetraCalculator with its test suite (warnings are errors) and runs
# every test headless. Tests that skipped (most need root, to mount a small
# tmpfs) are listed at the end with why and how to run them; CTest counts
# them as skipped, not as passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-tests"

"$root/scripts/ensure-deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLUMETRA_BUILD_TESTS=ON -DLUMETRA_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" -- --no-print-directory
export QT_QPA_PLATFORM=offscreen
summary="$(mktemp "${TMPDIR:-/tmp}/lumetra-test.XXXXXX")"
trap 'rm -f "$summary"' EXIT
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" | tee "$summary" || status=$?

mapfile -t skipped < <(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$summary")
if [ ${#skipped[@]} -gt 0 ]; then
    echo
    echo "test: ${#skipped[@]} test(s) skipped, neither passed nor failed:"
    # Qt Test's skip lines from CTest's log, the first of each test.
    for test in "${skipped[@]}"; do
        reason="$(awk -v test="$test" '
            /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, "Test: ") + 6) }
            current == test && /^SKIP   : / { sub(/^SKIP   : /, ""); print; exit }' \
            "$build/Testing/Temporary/LastTest.log" 2>/dev/null || true)"
        echo "  $test: ${reason:-see $build/Testing/Temporary/LastTest.log}"
    done
    echo "test: most need root, to mount a small tmpfs (a full or read-only disk). To run them:"
    echo "  as root:                      sudo ./scripts/test.sh"
    echo "  in a brand-new Debian root:   sudo ./scripts/fresh-root-check.sh"
    echo "  one of them:                  sudo ctest --test-dir build-tests --output-on-failure -R '^${skipped[0]}\$'"
fi
exit "$status"
