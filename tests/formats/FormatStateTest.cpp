// Damaged and hostile state blocks through the built VST3 and LV2 binaries in
// JUCE's own plug-in hosting: blocks that are no state of ours change
// nothing (some would crash the XML parser), a tilt that is not a number
// counts as 0.00, and a seeded fuzz of all the plug-in receives, and of its
// block alone, leaves the plug-in working.

#include "tests/formats/HostedFormatTest.h"
#include "tests/support/HostileStates.h"
#include "tests/support/ScopedRangeAssertionsExpected.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace
{
class FormatState : public HostedFormatTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        auto instance = HostedFormatTest::create (rate, blockSize);
        if (instance != nullptr)
            instance->prepareToPlay (rate, blockSize);
        return instance;
    }

    /** Restores the host's state of the instance with the plug-in's block replaced. */
    void restorePluginState (juce::AudioPluginInstance& instance, const hostile_states::Bytes& block)
    {
        const auto state = hosted::hostStateWith (instance, GetParam(), block.data(), block.size());
        ASSERT_GT (state.getSize(), 0u);
        instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** Restores the host's state of the instance with all that the plug-in receives replaced. */
    void restoreReceived (juce::AudioPluginInstance& instance, const hostile_states::Bytes& received)
    {
        const auto state = hosted::hostStateWithReceived (instance, GetParam(), received.data(), received.size());
        ASSERT_GT (state.getSize(), 0u);
        instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** The instance with a tilt and a tracked pivot, ready to be fuzzed. */
    static juce::AudioPluginInstance* startFuzz (juce::AudioPluginInstance& instance)
    {
        hosted::setTilt (instance, 0.5f);
        hosted::play (instance, hosted::noise (24000, 8));
        return &instance;
    }

    /** Restores each seeded case made from `valid` and checks that the plug-in still works. */
    void expectSurvivesFuzz (juce::AudioPluginInstance& instance,
                             const hostile_states::Bytes& valid,
                             const std::function<void (const hostile_states::Bytes&)>& restore)
    {
        const auto seed = hostile_states::fuzzSeed();
        const auto cases = hostile_states::fuzzCases (valid, seed);
        std::printf ("state fuzz: seed %u, %zu cases (VELLAMOR_FUZZ_SEED repeats a seed)\n", seed, cases.size());
        const auto input = hosted::noise (256, 9);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "seed " << seed << ", " << c.name);
            restore (c.block);
            EXPECT_TRUE (hosted::allFinite (hosted::play (instance, input)));

            const auto tilt = hostTilt (instance);
            EXPECT_TRUE (std::isfinite (tilt) && tilt >= 0.0f && tilt <= 1.0f) << tilt;

            const auto saved = hosted::savedState (instance);
            instance.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            EXPECT_EQ (hosted::savedState (instance), saved);
        }
    }

    static float hostTilt (juce::AudioPluginInstance& instance)
    {
        auto* tilt = hosted::findParameter (instance, "Tilt");
        return tilt != nullptr ? tilt->getValue() : -1.0f;
    }

    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;
};

using hosted::allFinite;
using hosted::noise;
using hosted::play;
using hosted::sameSamples;
using hosted::toBytes;

} // namespace

// Blocks that are no state of ours, among them blocks nested deep enough to
// crash a recursive XML parser, leave the state and the sound as they were.
TEST_P (FormatState, BlocksThatAreNotOursChangeNothing)
{
    auto instance = create();
    ASSERT_NE (instance, nullptr);
    hosted::setTilt (*instance, 0.5f);
    play (*instance, noise (24000, 1));
    const auto saved = hosted::savedState (*instance);

    for (const auto& c : hostile_states::refusedBlocks (toBytes (hosted::pluginStateOf (*instance, GetParam()))))
    {
        SCOPED_TRACE (c.name);
        restorePluginState (*instance, c.block);
        EXPECT_TRUE (allFinite (play (*instance, noise (1024, 2))));
        EXPECT_EQ (hosted::savedState (*instance), saved);
    }
}

// A tilt in a state that is not a number counts as 0.00: the state is
// applied as if it said 0, the sound passes bit for bit, the host sees 0.00,
// and a finite tilt afterwards is heard at once.
TEST_P (FormatState, NonFiniteTiltInAStateCountsAsZero)
{
    auto zero = create();
    ASSERT_NE (zero, nullptr);
    restorePluginState (*zero, hostile_states::stateBlock ("0"));
    const auto savedWithZero = hosted::pluginStateOf (*zero, GetParam());

    for (const auto& text : hostile_states::nonFiniteTilts())
    {
        SCOPED_TRACE (text);
        auto instance = create();
        ASSERT_NE (instance, nullptr);
        restorePluginState (*instance, hostile_states::stateBlock (text));
        EXPECT_EQ (hosted::pluginStateOf (*instance, GetParam()), savedWithZero);

        const auto input = noise (9000, 3);
        EXPECT_TRUE (sameSamples (play (*instance, input), input));
        EXPECT_FLOAT_EQ (hostTilt (*instance), 0.5f);

        hosted::setTilt (*instance, -1.0f);
        const auto after = play (*instance, input);
        EXPECT_TRUE (allFinite (after));
        EXPECT_FALSE (sameSamples (after, input));
    }
}

// A host that sets the tilt to NaN: the sound stays finite, the next save
// holds a usable tilt, and a finite tilt afterwards is heard at once. JUCE's
// parameters assert on the NaN in debug builds, in the host and in the
// plug-in, so this test runs apart from those that fail on any assertion
// the plug-in prints.
TEST_P (FormatState, HostNaNTiltKeepsTheSoundFinite)
{
    const ScopedRangeAssertionsExpected nanInTheParameters;

    auto instance = create();
    ASSERT_NE (instance, nullptr);
    hosted::setTilt (*instance, 1.5f);
    play (*instance, noise (9600, 4));

    auto* tilt = hosted::findParameter (*instance, "Tilt");
    ASSERT_NE (tilt, nullptr);
    tilt->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (allFinite (play (*instance, noise (9600, 5))));

    auto copy = create();
    ASSERT_NE (copy, nullptr);
    const auto saved = hosted::savedState (*instance);
    copy->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    play (*copy, noise (512, 6));
    EXPECT_TRUE (std::isfinite (hostTilt (*copy)));
    EXPECT_TRUE (hostTilt (*copy) >= 0.0f && hostTilt (*copy) <= 1.0f) << hostTilt (*copy);

    hosted::setTilt (*instance, -1.0f);
    const auto input = noise (4096, 7);
    const auto after = play (*instance, input);
    EXPECT_TRUE (allFinite (after));
    EXPECT_FALSE (sameSamples (after, input));
}

// Seeded state fuzz through the binary: whatever the host hands over, the
// plug-in does not crash, keeps a finite tilt within its range, plays finite
// audio, and what the host saves then restores to the same state. One fuzz
// mutates all that the plug-in receives (VST3: the whole component stream,
// JUCE's trailer included; LV2: the state string, its size prefix included),
// the other the plug-in's own block inside it.
TEST_P (FormatState, SurvivesSeededFuzzOfAllItReceives)
{
    auto instance = create();
    ASSERT_NE (instance, nullptr);
    const auto received = toBytes (hosted::receivedStateOf (*startFuzz (*instance), GetParam()));

    expectSurvivesFuzz (*instance, received, [&] (const hostile_states::Bytes& bytes)
                        { restoreReceived (*instance, bytes); });
}

TEST_P (FormatState, SurvivesSeededFuzzOfItsBlock)
{
    auto instance = create();
    ASSERT_NE (instance, nullptr);
    const auto block = toBytes (hosted::pluginStateOf (*startFuzz (*instance), GetParam()));

    expectSurvivesFuzz (*instance, block, [&] (const hostile_states::Bytes& bytes)
                        { restorePluginState (*instance, bytes); });
}

INSTANTIATE_TEST_SUITE_P (BuiltBinaries,
                          FormatState,
                          testing::Values (hosted::Format::vst3, hosted::Format::lv2),
                          [] (const testing::TestParamInfo<hosted::Format>& p)
                          { return p.param == hosted::Format::vst3 ? std::string ("VST3") : std::string ("LV2"); });
