#!/usr/bin/env bash
# Builds LumetraCalculator with its test suite (warnings are errors) and runs
# every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-tests"

"$root/scripts/ensure-deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLUMETRA_BUILD_TESTS=ON -DLUMETRA_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" -- --no-print-directory
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
