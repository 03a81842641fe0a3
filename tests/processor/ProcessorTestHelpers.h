/*
 * Inline helpers that drive a VellamorProcessor as a host does: set and read the tilt parameter by
 * its id, build and play sine blocks, and save or build state blocks.
 */
#pragma once

#include "processor/VellamorProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Small helpers that drive a processor the way a host does. */
namespace processor_test
{
inline void setTilt (VellamorProcessor& p, float dbPerOctave)
{
    auto* parameter = p.parameters.getParameter ("tilt");
    // The parameter holds a 0 to 1 value, so dB per octave goes through the parameter's own range
    // and listeners are told as with host automation.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (dbPerOctave));
}

inline float getTilt (VellamorProcessor& p)
{
    // The raw value is in dB per octave, not normalised.
    return p.parameters.getRawParameterValue ("tilt")->load();
}

inline juce::AudioBuffer<float> makeSine (int channels, int samples, double frequency, double rate, float amplitude, int startSample = 0)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * (i + startSample) / rate)));
    return buffer;
}

/** Processes `seconds` of a sine in blocks of `blockSize`. */
inline void playSine (VellamorProcessor& p, double frequency, double rate, double seconds, int blockSize = 512)
{
    juce::MidiBuffer midi;
    const auto total = static_cast<int> (seconds * rate);
    // Each block is a full blockSize, so playback can run up to blockSize - 1 samples past the
    // time asked: 0.01 s at 48000 Hz is 480 samples and plays one block of 512.
    for (int start = 0; start < total; start += blockSize)
    {
        auto block = makeSine (2, blockSize, frequency, rate, 0.5f, start);
        p.processBlock (block, midi);
    }
}

inline juce::MemoryBlock saveState (VellamorProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock stateBlock (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // Wraps the XML the way AudioProcessor::getXmlFromBinary reads it back.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace processor_test
