#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Measurements of audio through a hosted instance. */
namespace measure
{
/** A stereo sine. */
juce::AudioBuffer<float> tone (double frequency, double sampleRate, int numSamples, float amplitude);

/** Runs a stereo buffer through the instance in place, cycling through the block sizes. */
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, const std::vector<int>& blockSizes);

/** After a loud 1 kHz tone has settled the pivot, the response to an impulse
    too quiet for the plug-in's analysis, so the pivot stays put. Channel 0,
    normalised to a unit impulse. The instance must be prepared. */
std::vector<double> impulseResponse (juce::AudioProcessor& processor, double sampleRate, const std::vector<int>& blockSizes);

/** Gain in dB of an impulse response at a frequency. */
double gainDb (const std::vector<double>& response, double sampleRate, double frequency);

/** Least-squares slope in dB per octave over quarter-octave points from low to high. */
double slopeDbPerOctave (const std::vector<double>& response, double sampleRate, double low, double high);

/** Power-weighted mean frequency of a channel between 20 Hz and 20 kHz, in Hz (on a log2 scale). */
double spectralCentreHz (const juce::AudioBuffer<float>& audio, double sampleRate);

/** RMS level over all channels in dBFS. */
double rmsDb (const juce::AudioBuffer<float>& audio);

/** Ungated loudness at 48 kHz: the mean square of the K-weighted channels,
    summed over channels, as -0.691 + 10 log10, in LUFS. */
double kWeightedLoudness48k (const juce::AudioBuffer<float>& audio);
} // namespace measure
