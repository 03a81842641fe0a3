#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TiltEngine;

/** Stereo audio as two float vectors, the way a host hands it over. */
struct StereoSignal
{
    std::vector<float> left, right;

    explicit StereoSignal (size_t numSamples = 0)
        : left (numSamples)
        , right (numSamples)
    {
    }
    size_t size() const { return left.size(); }
};

/** A sine of the given frequency and amplitude in both channels. */
StereoSignal makeSine (double frequency, double amplitude, double sampleRate, size_t numSamples);

/** Equal-amplitude tones with seeded random phases, in both channels. */
StereoSignal makeTones (const std::vector<double>& frequencies, double amplitude, double sampleRate, size_t numSamples, uint32_t seed);

/** Seeded white noise, independent in each channel, uniform in [-amplitude, amplitude]. */
StereoSignal makeNoise (double amplitude, size_t numSamples, uint32_t seed);

/** Runs the signal through the engine in place, in blocks of the given size. */
void processInBlocks (TiltEngine& engine, StereoSignal& signal, int blockSize, int numChannels = 2);

/** Runs the signal through the engine in place, in seeded random block sizes from 0 to maxBlock. */
void processInRandomBlocks (TiltEngine& engine, StereoSignal& signal, int maxBlock, uint32_t seed);
