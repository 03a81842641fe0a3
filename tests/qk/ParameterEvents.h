#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <string>
#include <vector>

/** Records what a parameter tells its listeners, from any thread, as
    "begin", "end" and "value <index>" (the value in the parameter's own
    range, rounded), in order.
*/
class ParameterEvents : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterEvents (juce::RangedAudioParameter& parameterToWatch);
    ~ParameterEvents() override;

    std::vector<std::string> take();

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::RangedAudioParameter& parameter;
    std::mutex lock;
    std::vector<std::string> events;
};
