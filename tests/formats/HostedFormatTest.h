#pragma once

#include "tests/formats/host/HostedPlugin.h"

#include <gtest/gtest.h>

/** A test of the built VST3 or LV2 binary, the format its parameter: one
    JUCE host for the suite, the binary found by path (VST3) or URI (LV2). */
class HostedFormatTest : public testing::TestWithParam<hosted::Format>
{
protected:
    static void SetUpTestSuite() { host = std::make_unique<hosted::Host>(); }
    static void TearDownTestSuite() { host.reset(); }

    void SetUp() override
    {
        const auto bundle = GetParam() == hosted::Format::vst3 ? VELLAMOR_VST3_BUNDLE : VELLAMOR_LV2_BUNDLE;
        description = host->describe (GetParam(), bundle, VELLAMOR_LV2_URI);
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

    bool isVst3() const { return GetParam() == hosted::Format::vst3; }

    inline static std::unique_ptr<hosted::Host> host;
    juce::PluginDescription description;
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
} // namespace hosted
