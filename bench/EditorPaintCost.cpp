// A fixed workload for instruction counting under callgrind: the tilt sweep
// of editor_paint_bench for a number of scene ticks at one window size.
// Count inside EditorSweep::runTick to leave out start-up and decoding.
// Usage: editor_paint_cost <width> <height> <ticks>

#include "bench/EditorSweep.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    const auto width = argc > 1 ? std::atoi (argv[1]) : 1800;
    const auto height = argc > 2 ? std::atoi (argv[2]) : 1200;
    const auto ticks = argc > 3 ? std::atoi (argv[3]) : 120;

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    {
        EditorSweep sweep (width, height);

        for (int i = 0; i < ticks; ++i)
            sweep.runTick();

        std::printf ("%dx%d ticks %d frames %d painted kpx per tick %.1f\n", width, height, sweep.ticks, sweep.frames, sweep.paintedPixels / sweep.ticks / 1000.0);
    }
    return 0;
}
