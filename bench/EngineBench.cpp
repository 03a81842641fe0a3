// Wall time of the engine on 48 kHz stereo material with a moving pivot.
// Quote medians; instruction counts come from scripts/bench.sh.

#include "bench/MusicLikeMaterial.h"
#include "processor/engine/TiltEngine.h"

#include <benchmark/benchmark.h>

namespace
{
const MusicLikeMaterial& material()
{
    static const MusicLikeMaterial m (48000.0, 10.0);
    return m;
}

// Blocks of 512 frames, tilt +1.2: the steady cost, analysis frames included.
void perStereoFrame (benchmark::State& state)
{
    TiltEngine engine;
    engine.prepare (48000.0);
    engine.setTilt (1.2);
    auto left = material().left;
    auto right = material().right;
    const auto total = left.size();
    size_t pos = 0;

    for (auto _ : state)
    {
        if (pos + 512 > total)
            pos = 0;
        float* channels[] = { left.data() + pos, right.data() + pos };
        engine.process (channels, 2, 512);
        pos += 512;
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 512);
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * 512.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One 2048-frame hop: exactly one analysis frame per iteration, so this is the
// cost of the block that carries it.
void blockWithAnalysisFrame (benchmark::State& state)
{
    TiltEngine engine;
    engine.prepare (48000.0);
    engine.setTilt (-0.7);
    auto left = material().left;
    auto right = material().right;
    size_t pos = 0;

    for (auto _ : state)
    {
        if (pos + 2048 > left.size())
            pos = 0;
        float* channels[] = { left.data() + pos, right.data() + pos };
        engine.process (channels, 2, 2048);
        pos += 2048;
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (perStereoFrame);
BENCHMARK (blockWithAnalysisFrame);
BENCHMARK_MAIN();
