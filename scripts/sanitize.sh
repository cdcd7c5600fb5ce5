#!/usr/bin/env bash
# Builds LumetraCalculator and its test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) in build-asan/ and runs
# every test headless. Any memory error, leak or undefined behaviour fails
# the test it happens in.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"

"$root/scripts/ensure-deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMETRA_BUILD_TESTS=ON -DLUMETRA_WERROR=ON \
    -DLUMETRA_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" -- --no-print-directory

export QT_QPA_PLATFORM=offscreen
# A damaged settings file may ask Qt for an impossible allocation; the
# program must see it fail (and recover), as it does without the sanitizer.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
# The suppressions cover one-time allocations of third-party libraries only;
# the file says which and why.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# install_package checks the installed tree with desktop tools, not our code.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -E '^install_package$'
