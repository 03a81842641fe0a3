#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Records what a host would hear from one parameter: its gesture starts and
    ends and every value change, in order, as one event list.
*/
class ParameterLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterLog (juce::AudioProcessorParameter& parameterToWatch);
    ~ParameterLog() override;

    /** "begin", "end" and "value" in the order the host was told. */
    std::vector<juce::String> events;

    int count (const juce::String& event) const;

    /** True when every value change lies between one begin and its end. */
    bool valuesInsideOneGesture() const;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
};
