#!/usr/bin/env bash
# Measures what a host's message thread pays for the editor: the release VST3
# loaded through JUCE's plug-in hosting, its editor in a real window on a
# virtual display, audio in real time and automation moving "tilt" 100 times
# a second. Prints CPU seconds per second and frames per second, with the tilt
# moving and with it still, at the design size and at three times it.
#
#   bash scripts/bench-hosted-editor.sh [path to another build's Vellamor.vst3]
set -euo pipefail
# Resolved before the script moves to the repository.
bundle="${1:+$(realpath "$1")}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
source scripts/env.sh

build=build/bench-hosted
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMOR_BUILD_TESTS=ON -DVELLAMOR_BUILD_BENCH=ON > /dev/null
# JUCE's own sources warn under this compiler; the output goes to a log that
# is shown when the build fails.
log="$build/hosted-editor-build.log"
if ! cmake --build "$build" -j4 --target hosted_editor_load > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    exit 1
fi

# The large window must fit on the virtual screen, or the X server would
# clip what the editor draws.
for size in "600 400" "1800 1200"; do
    set -- $size
    VELLAMOR_XVFB_SCREEN=2560x1600x24 bash scripts/with-xvfb.sh \
        "./$build/bench/hosted_editor_load" "$1" "$2" 10 ${bundle:+"$bundle"}
done
