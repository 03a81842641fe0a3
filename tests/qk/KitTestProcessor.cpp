/*
 * Supplies the processor's single-parameter layout and passes it to the shared test base. The base
 * also receives a stereo output bus, no undo and a state identifier.
 */
#include "tests/qk/KitTestProcessor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    // Values within 0.005 of zero print as "0.00", so there is never a "+0.00" or "-0.00".
    // Otherwise the sign is written by hand before the two-decimal magnitude: 0.8 becomes "+0.80"
    // and -1.25 becomes "-1.25".
    auto text = [] (float value, int)
    {
        if (std::abs (value) < 0.005f)
            return juce::String ("0.00");

        return (value > 0.0f ? "+" : "-") + juce::String (std::abs (value), 2);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The parameter runs from -2 to 2 in 0.01 steps with a default of 0, and its ID carries
    // version 1.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "amount", 1 },
                                                             "Amount",
                                                             juce::NormalisableRange<float> (-2.0f, 2.0f, 0.01f),
                                                             0.0f,
                                                             juce::String(),
                                                             juce::AudioProcessorParameter::genericParameter,
                                                             text));
    return layout;
}
} // namespace

KitTestProcessor::KitTestProcessor()
    : ParameterTreeTestProcessor ("KitTest",
                                  BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                  Undo::none,
                                  "KITTEST",
                                  makeLayout())
{
}
