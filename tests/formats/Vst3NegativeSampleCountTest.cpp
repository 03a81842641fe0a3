// A VST3 host that calls process with a negative sample count breaks the
// format's rules; the built binary answers kInvalidArgument and does nothing
// else: the buffers keep what the host put there, a parameter change that
// came with the call is not taken, and the blocks that follow sound exactly
// as if the call had never come.

#include "tests/formats/HostedFormatTest.h"
#include "tests/formats/host/Vst3DirectProcess.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

using Change = hosted::Vst3DirectProcess::Change;
using Answer = hosted::Vst3DirectProcess::Answer;

class Vst3NegativeSampleCount : public HostedBinaryTest<int32_t>
{
protected:
    void SetUp() override { findBinary (hosted::Format::vst3); }

    std::unique_ptr<juce::AudioPluginInstance> prepared()
    {
        auto instance = create (rate, blockSize);
        if (instance != nullptr)
            instance->prepareToPlay (rate, blockSize);
        return instance;
    }

    /** Processes the input in blocks of blockSize, the tilt set to +1.5 in
        the first; `between` runs after the first block. */
    template <typename Between>
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, juce::AudioBuffer<float> audio, Between&& between)
    {
        hosted::Vst3DirectProcess direct (instance);
        EXPECT_TRUE (direct.isValid());
        const auto tiltId = hosted::Vst3DirectProcess::idOf (*hosted::findParameter (instance, "Tilt"));
        const Change startTilt { tiltId, 0, hosted::normalisedTilt (1.5f) };

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            float* const channels[] = { audio.getWritePointer (0, start), audio.getWritePointer (1, start) };
            EXPECT_EQ (direct.process (channels, blockSize, start == 0 ? &startTilt : nullptr, start == 0 ? 1 : 0), Answer::ok);

            if (start == 0)
                between (direct, tiltId);
        }

        return audio;
    }
};
} // namespace

TEST_P (Vst3NegativeSampleCount, IsRefusedAndLeavesNoTrace)
{
    const auto input = hosted::noise (4 * blockSize, 17);

    auto undisturbed = prepared();
    ASSERT_NE (undisturbed, nullptr);
    const auto expected = render (*undisturbed, input, [] (auto&, auto) {});
    ASSERT_FALSE (hosted::sameSamples (expected, input));

    auto disturbed = prepared();
    ASSERT_NE (disturbed, nullptr);
    auto* bypass = disturbed->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto output = render (*disturbed, input, [&] (hosted::Vst3DirectProcess& direct, uint32_t tiltId)
                                {
        // Valid buffers of a whole block, a new tilt and the bypass: none of it may be taken.
        juce::AudioBuffer<float> held (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (held.getWritePointer (ch), 0.25f, blockSize);
        const auto before = held;
        float* const channels[] = { held.getWritePointer (0), held.getWritePointer (1) };
        const Change changes[] { { tiltId, 0, hosted::normalisedTilt (-2.0f) },
                                 { hosted::Vst3DirectProcess::idOf (*bypass), 0, 1.0 } };

        EXPECT_EQ (direct.process (channels, GetParam(), changes, 2), Answer::invalidArgument);
        EXPECT_TRUE (hosted::sameSamples (held, before)); });

    EXPECT_EQ (hosted::countDifferentSamples (output, expected), 0);
}

INSTANTIATE_TEST_SUITE_P (BuiltVst3,
                          Vst3NegativeSampleCount,
                          testing::Values (-1, -blockSize, INT_MIN),
                          [] (const testing::TestParamInfo<int32_t>& p)
                          { return p.param == INT_MIN ? std::string ("IntMin") : "Minus" + std::to_string (-p.param); });
