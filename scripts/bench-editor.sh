#!/usr/bin/env bash
# Measures the editor painting a moving scene (the tilt swept by automation,
# the scene's own 30 Hz ticks, repainting what each tick asks for): Google
# Benchmark medians in ms per tick, then callgrind instruction counts per
# tick at the design size and at three times it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
source scripts/env.sh

build=build/bench-editor
# Built as the plug-in ships (Release: -O3 and link-time optimisation), which
# is what the figures are for.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMOR_BUILD_TESTS=OFF -DVELLAMOR_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --target editor_paint_bench editor_paint_cost

# The sweep paints into images of its own; it needs no display.
env -u DISPLAY "./$build/bench/editor_paint_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

ticks=60
for size in "600 400" "1800 1200"; do
    set -- $size
    count=$(env -u DISPLAY valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
        --toggle-collect='EditorSweep::runTick()' "./$build/bench/editor_paint_cost" "$1" "$2" "$ticks" 2>&1 \
        | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    echo "${1}x${2}: $((count / ticks / 1000000)) M instructions per tick"
done
