#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/ and runs each for a short,
# fixed time on a copy of its seed corpus, so the repository stays unchanged.
# Fails when any target crashes or breaks one of its checks; the input that
# did it is kept in build-fuzz/artifacts/.
#
# LUMETRA_FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${LUMETRA_FUZZ_SECONDS:-20}"

"$root/scripts/ensure-deps.sh" fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMETRA_BUILD_TESTS=OFF -DLUMETRA_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" --target lumetra_fuzzers --parallel "$(nproc)" -- --no-print-directory

# Target and its dictionary (empty: none).
targets=(
    "fuzz_format_number:"
    "fuzz_escape_html:html.dict"
    "fuzz_sanitize_html:html.dict"
    "fuzz_validate_file_path:file_path.dict"
    "fuzz_validate_content:html.dict"
    "fuzz_settings_reader:settings.dict"
)

work="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

failed=()
# An impossible allocation (a damaged settings file can ask Qt for one) must
# fail as it does without the sanitizer, so the program's recovery is tested.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1"
# Third-party one-time allocations only; the file says which and why.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

for entry in "${targets[@]}"; do
    name="${entry%%:*}"
    dict="${entry#*:}"
    corpus="$work/$name/corpus"
    mkdir -p "$corpus" "$work/$name/tmp"
    rm -f "$artifacts/$name-"*
    cp -R "$root/fuzz/corpus/$name/." "$corpus/"
    # A fixed seed makes CI repeat the exploration a developer ran; a longer
    # LUMETRA_FUZZ_SECONDS (or LUMETRA_FUZZ_SEED=0 for a random one) explores further.
    args=(-max_total_time="$seconds" -seed="${LUMETRA_FUZZ_SEED:-1}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
          -artifact_prefix="$artifacts/$name-")
    if [ -n "$dict" ]; then
        args+=(-dict="$root/fuzz/$dict")
    fi

    echo "=== $name (${seconds}s)"
    # The targets' own scratch folders go below the work folder as well.
    if (cd "$work/$name" && TMPDIR="$work/$name/tmp" "$build/fuzz/$name" "${args[@]}" "$corpus" \
            >"$work/$name/log" 2>&1); then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$name/log" || true
        echo "    corpus: $(ls "$root/fuzz/corpus/$name" | wc -l) seeds -> $(ls "$corpus" | wc -l) inputs"
    else
        tail -n 60 "$work/$name/log"
        artifact="$(ls -t "$artifacts/$name-"* 2>/dev/null | head -n 1 || true)"
        echo "=== $name FAILED; reproduce with: $build/fuzz/$name ${artifact:-<input>}" >&2
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz targets failed: ${failed[*]}" >&2
    exit 1
fi
echo "All fuzz targets ran ${seconds}s each without a finding."
