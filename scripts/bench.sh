#!/usr/bin/env bash
# Measures the engine: Google Benchmark medians, then instruction counts per
# stereo frame and per analysis frame with callgrind, which repeat exactly on
# a noisy machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
source scripts/env.sh

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMOR_ENGINE_ONLY=ON -DVELLAMOR_BUILD_TESTS=OFF -DVELLAMOR_BUILD_BENCH=ON > /dev/null
cmake --build build/bench --target engine_bench engine_cost

./build/bench/bench/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

seconds=10
frames=$((48000 * seconds / 512 * 512))
collected()
{
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no "$@" \
        ./build/bench/bench/engine_cost "$seconds" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

process=$(collected --toggle-collect='TiltEngine::process(*')
analysis=$(collected --toggle-collect='TiltEngine::analyseFrame()')
hops=$((frames / 2048))

echo "instructions per stereo frame (everything inside process): $((process / frames))"
echo "instructions per analysis frame: $((analysis / hops)) over ${hops} frames"
