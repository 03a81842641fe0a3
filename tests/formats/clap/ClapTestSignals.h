#pragma once

#include "tests/formats/clap/ClapTestInstance.h"

#include <cstdint>
#include <vector>

/** Test signals and measurements of audio through an instance. */
namespace ClapTestSignals
{
/** Uniform noise in [-0.5, 0.5), reproducible from the seed. */
ClapTestAudio noise (size_t numChannels, size_t numFrames, uint32_t seed);

ClapTestAudio silence (size_t numChannels, size_t numFrames);

/** True when every sample is a finite number. */
bool allFinite (const ClapTestAudio& audio);

/** The response of an active instance to an impulse of 1e-3 on every channel
    (too quiet for the plug-in's analysis, so its pivot stays where it is),
    normalised to a unit impulse; channel 0. */
std::vector<double> impulseResponse (ClapTestInstance& instance, size_t numChannels, const std::vector<uint32_t>& blockSizes);

/** Gain in dB of an impulse response at a frequency (a single DFT bin). */
double gainDb (const std::vector<double>& response, double sampleRate, double frequency);

/** Least-squares slope in dB per octave over quarter-octave points from low to high. */
double slopeDbPerOctave (const std::vector<double>& response, double sampleRate, double low, double high);

/** A state block of the kind the processor writes (JUCE's binary XML): a
    STATE element with a pivot in Hz and the tilt's PARAM child. */
std::vector<uint8_t> stateBlock (double tilt, double pivotHz);
} // namespace ClapTestSignals
