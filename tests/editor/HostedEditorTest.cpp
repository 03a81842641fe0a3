// The editor inside the built plug-ins, opened by JUCE's own plug-in hosting
// in a real window (a display is needed; the test suite runs under a virtual
// one): it comes up at its design size, takes a resize, keeps running while
// audio and automation arrive, and closes, twice in a row.

#include "tests/formats/host/HostedPlugin.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>


namespace
{
class HostedEditor : public testing::TestWithParam<hosted::Format>
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display to open a window on";

        const auto bundle = GetParam() == hosted::Format::vst3 ? VELLAMOR_VST3_BUNDLE : VELLAMOR_LV2_BUNDLE;
        const auto description = host.describe (GetParam(), bundle, VELLAMOR_LV2_URI);
        ASSERT_EQ (description.name, "Vellamor") << "bundle not found: " << bundle;

        juce::String error;
        instance = host.instantiate (description, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override { instance.reset(); }

    /** Plays noise through the instance while the message loop runs for about
        this long, moving "Tilt" from one end to the other.
    */
    void playFor (int milliseconds)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (3);

        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            hosted::setTilt (*instance, -2.0f + 4.0f * (float) elapsed / (float) milliseconds);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            instance->processBlock (buffer, midi);
            MessageLoop::runFor (10);
        }
    }

    hosted::Host host;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_P (HostedEditor, OpensAtTheDesignSizeResizesAndCloses)
{
    ASSERT_TRUE (instance->hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->addToDesktop (0);
        editor->setVisible (true);
        playFor (300);

        EXPECT_EQ (editor->getWidth(), 600);
        EXPECT_EQ (editor->getHeight(), 400);

        editor->setSize (900, 600);
        playFor (200);
        EXPECT_EQ (editor->getWidth(), 900);
        EXPECT_EQ (editor->getHeight(), 600);

        // Deleted while still on the desktop, as hosts do.
        editor.reset();
        playFor (50);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, testing::Values (hosted::Format::vst3, hosted::Format::lv2), [] (const auto& test)
                          { return test.param == hosted::Format::vst3 ? "vst3" : "lv2"; });

} // namespace
