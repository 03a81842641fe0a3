#include "tests/qk/WidgetTestProcessor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID ("mode", 1), "Mode", juce::StringArray { "Off", "Low", "Mid", "High" }, 2));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID ("shape", 1), "Shape", juce::StringArray { "Sine", "Saw", "Square" }, 0));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("gain", 1), "Gain", juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f));
    return layout;
}
} // namespace

// A stereo input and output, both disabled: what a juce::AudioProcessor has
// by default, and all the widget tests need, as they never process audio.
WidgetTestProcessor::WidgetTestProcessor()
    : ParameterTreeTestProcessor ("WidgetTest",
                                  BusesProperties()
                                      .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), false),
                                  Undo::recorded,
                                  "WIDGETS",
                                  makeLayout())
{
}
