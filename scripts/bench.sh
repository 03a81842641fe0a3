#!/usr/bin/env bash
# Measures the engine: Google Benchmark medians, then instruction counts per
# stereo frame and per analysis frame with callgrind, which repeat exactly on
# a noisy machine. With --portable the engine is built without its AVX
# transform passes, to measure the baseline x86-64 path.
# Usage: scripts/bench.sh [--portable]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
source scripts/env.sh

build=build/bench
portable=OFF
if [ "${1:-}" = "--portable" ]; then
    build=build/bench-portable
    portable=ON
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMOR_ENGINE_ONLY=ON -DVELLAMOR_BUILD_TESTS=OFF -DVELLAMOR_BUILD_BENCH=ON -DVELLAMOR_PORTABLE_FFT="$portable" > /dev/null
cmake --build "$build" --target engine_bench engine_cost

"./$build/bench/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

seconds=10
frames=$((48000 * seconds / 512 * 512))
collected()
{
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no "$@" \
        "./$build/bench/engine_cost" "$seconds" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

process=$(collected --toggle-collect='TiltEngine::process(*')
analysis=$(collected --toggle-collect='TiltEngine::analyseFrame()')
hops=$((frames / 2048))

"./$build/bench/engine_cost" 1 | sed -n 's/.*\(fft passes .*\)/\1/p'
echo "instructions per stereo frame (everything inside process): $((process / frames))"
echo "instructions per analysis frame: $((analysis / hops)) over ${hops} frames"
