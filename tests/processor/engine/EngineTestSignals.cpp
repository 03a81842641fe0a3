/*
 * Makes stereo test signals and runs them through a TiltEngine in place. Each generator computes
 * its samples in double and rounds them to float, writing the same values to both channels except
 * for noise. Tone phases and noise come from std::mt19937 seeded by the caller, so a given seed
 * repeats its signal on a given build. The two runners cut a StereoSignal into fixed or seeded
 * random block sizes and hand the engine pointers into the vectors, so the engine filters the
 * signal where it lies.
 */
#include "tests/processor/engine/EngineTestSignals.h"

#include "processor/engine/TiltEngine.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;
}

StereoSignal makeSine (double frequency, double amplitude, double sampleRate, size_t numSamples)
{
    StereoSignal s (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
        s.left[i] = s.right[i] = static_cast<float> (amplitude * std::sin (twoPi * frequency * static_cast<double> (i) / sampleRate));
    return s;
}

StereoSignal makeTones (const std::vector<double>& frequencies, double amplitude, double sampleRate, size_t numSamples, uint32_t seed)
{
    std::mt19937 random (seed);
    // One phase is drawn per tone before any samples, so adding a tone changes the phases of none
    // of the others' draws before it.
    std::uniform_real_distribution<double> phaseDistribution (0.0, twoPi);
    std::vector<double> phases;
    for (size_t t = 0; t < frequencies.size(); ++t)
        phases.push_back (phaseDistribution (random));

    StereoSignal s (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
    {
        double sum = 0.0;
        for (size_t t = 0; t < frequencies.size(); ++t)
            sum += std::sin (twoPi * frequencies[t] * static_cast<double> (i) / sampleRate + phases[t]);
        // The amplitude scales the sum, so N tones can peak at up to N times the amplitude.
        s.left[i] = s.right[i] = static_cast<float> (amplitude * sum);
    }
    return s;
}

StereoSignal makeNoise (double amplitude, size_t numSamples, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (static_cast<float> (-amplitude), static_cast<float> (amplitude));

    StereoSignal s (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
    {
        s.left[i] = distribution (random);
        // Left and right draw alternately from one generator, so the two channels differ but stay
        // fixed for a given seed.
        s.right[i] = distribution (random);
    }
    return s;
}

void processInBlocks (TiltEngine& engine, StereoSignal& signal, int blockSize, int numChannels)
{
    for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (blockSize))
    {
        // The last block takes whatever is left: 1000 samples in blocks of 512 go as 512 and then
        // 488.
        const auto n = static_cast<int> (std::min (static_cast<size_t> (blockSize), signal.size() - start));
        // Both pointers are always built. With numChannels of 1 the engine is told to use only the
        // left one.
        float* channels[] = { signal.left.data() + start, signal.right.data() + start };
        engine.process (channels, numChannels, n);
    }
}

void processInRandomBlocks (TiltEngine& engine, StereoSignal& signal, int maxBlock, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> sizes (0, maxBlock);

    size_t start = 0;
    while (start < signal.size())
    {
        // Sizes include 0, so empty blocks reach the engine. A zero draw does not advance, and the
        // loop simply draws again.
        const auto n = static_cast<int> (std::min (static_cast<size_t> (sizes (random)), signal.size() - start));
        float* channels[] = { signal.left.data() + start, signal.right.data() + start };
        engine.process (channels, 2, n);
        start += static_cast<size_t> (n);
    }
}
