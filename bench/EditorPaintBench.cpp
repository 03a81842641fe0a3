// Wall time of painting the bed scene. One iteration of the sweep is one
// scene tick together with every frame the window paints on the way, with
// the host sweeping "tilt" by automation, so its time is the cost per tick;
// the counters say how many frames and pixels that was per tick. Quote medians; instruction counts come from
// editor_paint_cost under callgrind.

#include "bench/EditorSweep.h"

#include <benchmark/benchmark.h>

namespace
{
void sweptTilt (benchmark::State& state)
{
    EditorSweep sweep ((int) state.range (0), (int) state.range (1));

    for (auto _ : state)
        sweep.runTick();

    const auto ticks = (double) sweep.ticks;
    state.counters["frames_per_tick"] = (double) sweep.frames / ticks;
    state.counters["kpx_per_tick"] = sweep.paintedPixels / ticks / 1000.0;
}

// The whole window, as when it opens or is resized.
void wholeWindow (benchmark::State& state)
{
    EditorSweep sweep ((int) state.range (0), (int) state.range (1));

    for (auto _ : state)
        sweep.paintWhole();
}

BENCHMARK (sweptTilt)->Args ({ 600, 400 })->Args ({ 1800, 1200 })->Unit (benchmark::kMillisecond);
BENCHMARK (wholeWindow)->Args ({ 600, 400 })->Args ({ 1800, 1200 })->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
