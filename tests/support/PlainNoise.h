#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/** Uniform noise in [-0.5, 0.5), a vector of samples per channel,
    reproducible from the seed: input for the tests of the built binaries
    that use no JUCE. */
inline std::vector<std::vector<float>> plainNoise (size_t numChannels, size_t numFrames, uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<std::vector<float>> audio (numChannels, std::vector<float> (numFrames));

    for (auto& channel : audio)
        for (auto& sample : channel)
            sample = uniform (generator);

    return audio;
}
