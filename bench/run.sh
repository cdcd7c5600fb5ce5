#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs them under a
# private Xvfb display.
#
#   bench/run.sh [startup] [report] [memory] [plan] [cli] [signals]   (no argument: all six)
#
# LUMETRA_BENCH_CPUS     CPUs to pin everything to with taskset, like a
#                        two-core machine (default: the last two CPUs;
#                        empty: no pinning)
# LUMETRA_BENCH_RUNS     start-up runs per case (default 30)
# LUMETRA_BENCH_REPS     repetitions of each report benchmark (default 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
if [ -n "${LUMETRA_BENCH_CPUS+set}" ]; then
    cpus="$LUMETRA_BENCH_CPUS"
else
    last_cpu=$(( $(nproc) - 1 ))
    cpus=""
    [ "$last_cpu" -gt 0 ] && cpus="$(( last_cpu - 1 )),$last_cpu"
fi
runs="${LUMETRA_BENCH_RUNS:-30}"
reps="${LUMETRA_BENCH_REPS:-5}"
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(startup report memory plan cli signals)

"$root/scripts/ensure-deps.sh" bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF \
      -DLUMETRA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target bench_startup bench_startup_empty bench_startup_empty_raster \
      bench_startup_program bench_report bench_memory bench_plan bench_cli bench_signal_list LumetraCalculator \
      -- --no-print-directory >/dev/null

pin=()
if [ -n "$cpus" ] && command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "$cpus")
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3 once it accepts clients.
"${pin[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

echo "Machine: $(nproc) CPUs visible, pinned to: ${cpus:-none}; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Qt $(dpkg-query -W -f='${Version}' libqt5core5a 2>/dev/null || echo '?'), display $DISPLAY (Xvfb)"
echo

for part in "${parts[@]}"; do
    case "$part" in
    startup)
        # The raster-only empty window is the floor; the OpenGL one a reference.
        "${pin[@]}" "$build/bench/bench_startup" "$build/bench/bench_startup_empty_raster" \
            "$build/bench/bench_startup_program" "$runs" "$build/bench/bench_startup_empty"
        ;;
    report)
        # The generator logs every written file; keep the log out of the figures.
        "${pin[@]}" "$build/bench/bench_report" --benchmark_repetitions="$reps" \
            --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
            2>"$work/report.log" || { cat "$work/report.log" >&2; exit 1; }
        ;;
    memory)
        "${pin[@]}" "$build/bench/bench_memory" 2>"$work/memory.log" || { cat "$work/memory.log" >&2; exit 1; }
        ;;
    plan)
        "${pin[@]}" "$build/bench/bench_plan" "$runs"
        ;;
    cli)
        # Runs without the display on purpose, as a script would.
        "${pin[@]}" "$build/bench/bench_cli" "$build/LumetraCalculator" \
            "$root/examples/power_station_40_sources.lumetra" "$runs"
        ;;
    signals)
        # Lists generated in a temporary folder; each read in a process of its own.
        "${pin[@]}" "$build/bench/bench_signal_list" 3 2>"$work/signals.log" || { cat "$work/signals.log" >&2; exit 1; }
        ;;
    *)
        echo "unknown part: $part (startup, report, memory, plan, cli, signals)" >&2
        exit 2
        ;;
    esac
    echo
done
