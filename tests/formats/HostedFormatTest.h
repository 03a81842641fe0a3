#pragma once

#include "tests/formats/host/HostedPlugin.h"
#include "tests/formats/host/ResponseMeasurement.h"

#include <gtest/gtest.h>

/** A test of a built binary with a parameter of its own: one JUCE host for
    the suite, the binary found by path (VST3) or URI (LV2). */
template <typename Param>
class HostedBinaryTest : public testing::TestWithParam<Param>
{
protected:
    static void SetUpTestSuite() { host = std::make_unique<hosted::Host>(); }
    static void TearDownTestSuite() { host.reset(); }

    /** Finds the built binary of the format; a fatal failure when it is missing. */
    void findBinary (hosted::Format format)
    {
        const auto bundle = format == hosted::Format::vst3 ? VELLAMOR_VST3_BUNDLE : VELLAMOR_LV2_BUNDLE;
        description = host->describe (format, bundle, VELLAMOR_LV2_URI);
        ASSERT_EQ (description.name, "Vellamor") << "bundle not found: " << bundle;
    }

    /** A new instance of the binary, or null after a recorded failure. */
    std::unique_ptr<juce::AudioPluginInstance> create (double rate, int blockSize)
    {
        juce::String error;
        auto instance = host->instantiate (description, rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    inline static std::unique_ptr<hosted::Host> host;
    juce::PluginDescription description;
};

/** A test of the built VST3 or LV2 binary, the format its parameter. */
class HostedFormatTest : public HostedBinaryTest<hosted::Format>
{
protected:
    void SetUp() override { findBinary (GetParam()); }

    bool isVst3() const { return GetParam() == hosted::Format::vst3; }
};

namespace hosted
{
/** Uniform stereo noise in [-0.5, 0.5), reproducible from the seed. */
inline juce::AudioBuffer<float> noise (int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

/** What the host saves for the instance. */
inline juce::MemoryBlock savedState (juce::AudioProcessor& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

/** Runs the buffer through in blocks of at most `blockSize` and returns it. */
inline juce::AudioBuffer<float> play (juce::AudioProcessor& instance, juce::AudioBuffer<float> buffer, int blockSize = 512)
{
    measure::processInBlocks (instance, buffer, { blockSize });
    return buffer;
}

/** The bytes of a block, as the tables of damaged states hold them. */
inline std::vector<uint8_t> toBytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (data, data + block.getSize());
}

/** Whether every sample of the buffer is a finite number. */
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

/** Whether two buffers of the same size hold the same bits. */
inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

/** How many samples of two buffers of the same size differ in their bits. */
inline int countDifferentSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int count = 0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            count += std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0 ? 1 : 0;
    return count;
}
} // namespace hosted
