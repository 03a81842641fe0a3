#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, checks
# the formatting, runs every test (GUI tests under a virtual display), then
# the engine, processor and editor tests and the built binaries' tests of
# hostile hosts again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the benchmarks once so they cannot rot.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
source scripts/env.sh
mkdir -p "$CCACHE_DIR"
jobs="$(nproc)"

bash scripts/check-format.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLAMOR_WERROR=ON -DVELLAMOR_BUILD_BENCH=ON > /dev/null
cmake --build build/test -j "$jobs"
bash scripts/with-xvfb.sh ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLAMOR_SANITIZE=address,undefined > /dev/null
cmake --build build/sanitize -j "$jobs" --target engine_tests processor_tests editor_tests qk_tests format_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize -j "$jobs" -R 'TiltEngine|VellamorProcessor' --output-on-failure --timeout 900
# The editor's own pixel loops write straight into the window's pixels.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 bash scripts/with-xvfb.sh \
    ctest --test-dir build/sanitize -j "$jobs" -R 'LayerResampler|PictureBlit|PixelBlend|SceneRender|SceneAnimation.TickRepaints' --output-on-failure --timeout 900

# The built VST3 and LV2 binaries where damaged projects and hosts that break
# the rules reach JUCE's format clients. JUCE's LV2 hosting (the test's host,
# not the plug-in) leaks what lilv loads, so leaks are not checked here.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize -j "$jobs" -R 'BuiltVst3/|BuiltLv2/|FuzzOfAllItReceives' --output-on-failure --timeout 900

# The benchmarks' own output (a Debug build's timings mean nothing) is shown only when one fails.
smoke()
{
    local log
    log="$(mktemp)"
    "$@" --benchmark_min_time=0.01 > "$log" 2>&1 || { cat "$log"; rm -f "$log"; return 1; }
    rm -f "$log"
}
smoke ./build/test/bench/engine_bench
smoke env -u DISPLAY ./build/test/bench/editor_paint_bench
echo "all tests passed"
