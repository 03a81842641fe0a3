#!/usr/bin/env bash
# From a fresh Debian 12 machine to the plug-in running on real audio:
# installs the packages, builds the release plug-ins, installs them into the
# user's plug-in folders, and renders a demo clip through each installed
# binary at five tilts, printing what changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
source scripts/env.sh
mkdir -p "$CCACHE_DIR"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMOR_BUILD_TESTS=ON > /dev/null
targets=(Vellamor_VST3 Vellamor_LV2 vellamor_render)
if cmake --build build/release --target help | grep -q '^Vellamor_CLAP:'; then
    targets+=(Vellamor_CLAP)
fi
# JUCE's own sources warn under this compiler; the output goes to a log that
# is shown when the build fails.
log=build/release/build.log
echo "building the release plug-ins (the first build takes several minutes; log: $log)"
if ! cmake --build build/release -j "$(nproc)" --target "${targets[@]}" > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "the build failed; the whole output is in $log" >&2
    exit 1
fi

artefacts=build/release/formats/Vellamor_artefacts/Release
mkdir -p ~/.vst3 ~/.lv2
rm -rf ~/.vst3/Vellamor.vst3 ~/.lv2/Vellamor.lv2
cp -r "$artefacts/VST3/Vellamor.vst3" ~/.vst3/
cp -r "$artefacts/LV2/Vellamor.lv2" ~/.lv2/
echo "installed: ~/.vst3/Vellamor.vst3 ~/.lv2/Vellamor.lv2"
if [ -f "$artefacts/CLAP/Vellamor.clap" ]; then
    mkdir -p ~/.clap
    cp "$artefacts/CLAP/Vellamor.clap" ~/.clap/
    echo "installed: ~/.clap/Vellamor.clap"
fi

uri="$(sed -n 's/^set (VELLAMOR_COMPANY_WEBSITE "\(.*\)")$/\1/p' cmake/Identity.cmake)/lv2/vellamor"
render=build/release/tests/formats/host/vellamor_render

echo
"$render" ~/.vst3/Vellamor.vst3 build/demo/vst3
echo
"$render" ~/.lv2/Vellamor.lv2 build/demo/lv2 "$uri"
