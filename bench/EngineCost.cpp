// A fixed workload for instruction counting under callgrind: processes the
// given number of seconds of 48 kHz stereo material in 512-frame blocks.
// Usage: engine_cost <seconds>

#include "bench/MusicLikeMaterial.h"
#include "processor/engine/SpectrumFft.h"
#include "processor/engine/TiltEngine.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    MusicLikeMaterial material (48000.0, seconds);

    TiltEngine engine;
    engine.prepare (48000.0);
    engine.setTilt (1.2);

    for (size_t pos = 0; pos + 512 <= material.left.size(); pos += 512)
    {
        float* channels[] = { material.left.data() + pos, material.right.data() + pos };
        engine.process (channels, 2, 512);
    }

    // The engine's transform takes the fastest passes this processor and build allow.
    SpectrumFft probe;
    probe.prepare (8, std::vector<double> (256, 1.0));

    std::printf ("frames %zu pivot %.3f fft passes %s\n", material.left.size() / 512 * 512, engine.getPivotLog2(), probe.usesAvx() ? "AVX" : "portable (SSE2)");
    return 0;
}
