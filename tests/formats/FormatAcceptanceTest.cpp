// The built VST3 and LV2 binaries in JUCE's own plug-in hosting: identity,
// the parameter as a host shows it, the tilt measured through the binary at
// two rates with uneven blocks, transparency at zero, the state carried
// from one instance to another, and a restored tilt announced to the host.

#include "tests/formats/HostedFormatTest.h"
#include "tests/formats/host/ResponseMeasurement.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
const std::vector<int> unevenBlocks { 64, 1000, 17, 4096, 512, 1, 333 };

class FormatAcceptance : public HostedFormatTest
{
};

using hosted::noise;

/** Remembers the last value the hosted parameter reported to the host. */
struct AnnouncedValue : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float newValue) override
    {
        last.store (newValue);
        ++count;
    }
    void parameterGestureChanged (int, bool) override {}

    std::atomic<float> last { -1.0f };
    std::atomic<int> count { 0 };
};
} // namespace

TEST_P (FormatAcceptance, ReportsTheIdentity)
{
    EXPECT_EQ (description.manufacturerName, "Tamsel Audio");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (description.version, VELLAMOR_VERSION);

    if (isVst3())
    {
        EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    }

    auto instance = create (48000, 512);
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Vellamor");
    EXPECT_EQ (instance->getLatencySamples(), 0);
}

TEST_P (FormatAcceptance, ShowsTiltWithItsRangeDefaultAndText)
{
    auto instance = create (48000, 512);
    ASSERT_NE (instance, nullptr);
    auto* tilt = hosted::findParameter (*instance, "Tilt");
    ASSERT_NE (tilt, nullptr);

    EXPECT_FLOAT_EQ (tilt->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (tilt->getValue(), 0.5f);

    // VST3 hosts show the plug-in's own text; JUCE's LV2 host shows numbers.
    const struct
    {
        float normalised;
        const char* vst3Text;
        double number;
    } texts[] = { { 0.5f, "0.00", 0.0 }, { 0.0f, "-2.00", -2.0 }, { 1.0f, "+2.00", 2.0 }, { 0.8125f, "+1.25", 1.25 }, { 0.375f, "-0.50", -0.5 } };

    for (const auto& t : texts)
    {
        SCOPED_TRACE (t.normalised);
        const auto text = tilt->getText (t.normalised, 100);
        if (isVst3())
            EXPECT_EQ (text, t.vst3Text);
        else
            EXPECT_NEAR (text.getDoubleValue(), t.number, 1e-3) << text;
    }
}

TEST_P (FormatAcceptance, MeasuredSlopeIsTheTiltAtTwoRatesWithUnevenBlocks)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        for (const float tiltValue : { -2.0f, -1.0f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, tilt " << tiltValue);
            auto instance = create (rate, 4096);
            ASSERT_NE (instance, nullptr);
            hosted::setTilt (*instance, tiltValue);
            instance->prepareToPlay (rate, 4096);

            const auto response = measure::impulseResponse (*instance, rate, unevenBlocks);
            EXPECT_NEAR (measure::slopeDbPerOctave (response, rate, 250.0, 4000.0), tiltValue, 0.06 * std::abs (tiltValue) + 0.02);
            instance->releaseResources();
        }
    }
}

TEST_P (FormatAcceptance, ZeroTiltPassesAudioBitForBit)
{
    auto instance = create (44100, 4096);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100, 4096);

    const auto input = noise (44100 * 2, 3);
    auto output = input;
    measure::processInBlocks (*instance, output, unevenBlocks);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (output.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * static_cast<size_t> (input.getNumSamples())), 0) << ch;
}

TEST_P (FormatAcceptance, StateCarriesTiltAndPivotIntoASecondInstance)
{
    constexpr double rate = 48000;
    auto first = create (rate, 512);
    auto second = create (rate, 512);
    auto fresh = create (rate, 512);
    ASSERT_TRUE (first != nullptr && second != nullptr && fresh != nullptr);

    // A 3 kHz tone moves the first instance's pivot far from the 1 kHz default.
    hosted::setTilt (*first, 1.25f);
    first->prepareToPlay (rate, 512);
    auto high = measure::tone (3000.0, rate, static_cast<int> (rate * 2), 0.5f);
    measure::processInBlocks (*first, high, { 512 });

    const auto state = hosted::savedState (*first);
    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    second->prepareToPlay (rate, 512);
    hosted::setTilt (*fresh, 1.25f);
    fresh->prepareToPlay (rate, 512);

    // The gain at 1 kHz depends on where the pivot is: the copy must tilt
    // about the original's pivot, not the default one.
    // Silence first: it lets parameter ramps end and leaves the pivot alone.
    const auto gainAt1k = [] (juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> silence (2, static_cast<int> (rate));
        silence.clear();
        measure::processInBlocks (p, silence, { 512 });
        juce::AudioBuffer<float> impulse (2, 16384);
        impulse.clear();
        impulse.setSample (0, 0, 1.0e-3f);
        impulse.setSample (1, 0, 1.0e-3f);
        measure::processInBlocks (p, impulse, { 512 });
        std::vector<double> response (16384);
        for (size_t i = 0; i < response.size(); ++i)
            response[i] = impulse.getSample (0, static_cast<int> (i)) / 1.0e-3;
        return measure::gainDb (response, rate, 1000.0);
    };

    const auto original = gainAt1k (*first);
    const auto copy = gainAt1k (*second);
    const auto withoutState = gainAt1k (*fresh);

    // Some formats report a restored value to the host only after a block.
    auto* restoredTilt = hosted::findParameter (*second, "Tilt");
    ASSERT_NE (restoredTilt, nullptr);
    EXPECT_NEAR (restoredTilt->getValue(), 0.8125f, 1e-4f);

    EXPECT_NEAR (copy, original, 0.05);
    EXPECT_GT (std::abs (copy - withoutState), 1.0);
}

// A host shows what the plug-in announces, not what it processes: a restored
// tilt must reach the host's own parameter and its listeners by the end of the
// next block (an LV2 host learns it only from the plug-in's output port),
// including a restore back to the default and one into an instance the host
// had already moved.
TEST_P (FormatAcceptance, RestoredTiltIsAnnouncedToTheHost)
{
    const struct
    {
        float saved, before;
    } cases[] = { { 1.25f, 0.0f }, { -2.0f, 0.0f }, { 0.0f, 1.5f }, { 2.0f, -0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "saved " << c.saved << ", before " << c.before);
        constexpr double rate = 48000;
        auto source = create (rate, 512);
        auto target = create (rate, 512);
        ASSERT_TRUE (source != nullptr && target != nullptr);

        hosted::setTilt (*source, c.saved);
        hosted::setTilt (*target, c.before);
        source->prepareToPlay (rate, 512);
        target->prepareToPlay (rate, 512);
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        measure::processInBlocks (*source, block, { 512 });
        measure::processInBlocks (*target, block, { 512 });

        auto* tilt = hosted::findParameter (*target, "Tilt");
        ASSERT_NE (tilt, nullptr);
        AnnouncedValue announced;
        tilt->addListener (&announced);

        const auto state = hosted::savedState (*source);
        target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        block.clear();
        measure::processInBlocks (*target, block, { 512 });
        tilt->removeListener (&announced);

        const auto expected = (c.saved + 2.0f) / 4.0f;
        EXPECT_GT (announced.count.load(), 0);
        EXPECT_NEAR (announced.last.load(), expected, 1e-4f);
        EXPECT_NEAR (tilt->getValue(), expected, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltBinaries,
                          FormatAcceptance,
                          testing::Values (hosted::Format::vst3, hosted::Format::lv2),
                          [] (const testing::TestParamInfo<hosted::Format>& p)
                          { return p.param == hosted::Format::vst3 ? std::string ("VST3") : std::string ("LV2"); });
