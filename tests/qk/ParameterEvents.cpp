/*
 * Listens to one parameter for the object's whole life and turns each value or gesture callback
 * into a string under a mutex, so callbacks from any thread never race with take().
 */
#include "tests/qk/ParameterEvents.h"

ParameterEvents::ParameterEvents (juce::RangedAudioParameter& parameterToWatch)
    : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

ParameterEvents::~ParameterEvents()
{
    parameter.removeListener (this);
}

std::vector<std::string> ParameterEvents::take()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Swaps in an empty list, so each event is returned only once.
    return std::exchange (events, {});
}

void ParameterEvents::parameterValueChanged (int, float newValue)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Maps the normalised value back into the parameter's range and rounds it.
    events.push_back ("value " + std::to_string (juce::roundToInt (parameter.convertFrom0to1 (newValue))));
}

void ParameterEvents::parameterGestureChanged (int, bool gestureIsStarting)
{
    const std::lock_guard<std::mutex> guard (lock);
    events.push_back (gestureIsStarting ? "begin" : "end");
}
