/*
 * Records a JUCE parameter's listener callbacks as a list of "begin", "end" and "value" strings,
 * registering in the constructor and removing itself in the destructor, so a test can count each
 * kind of event and check that value changes fell inside one gesture.
 */
#include "tests/qk/ParameterLog.h"

#include <algorithm>

ParameterLog::ParameterLog (juce::AudioProcessorParameter& parameterToWatch)
    : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

ParameterLog::~ParameterLog()
{
    parameter.removeListener (this);
}

int ParameterLog::count (const juce::String& event) const
{
    return (int) std::count (events.begin(), events.end(), event);
}

bool ParameterLog::valuesInsideOneGesture() const
{
    if (count ("begin") != 1 || count ("end") != 1)
        return false;

    const auto begin = std::find (events.begin(), events.end(), "begin");
    const auto end = std::find (events.begin(), events.end(), "end");

    for (auto it = events.begin(); it != events.end(); ++it)
        if (*it == "value" && (it < begin || it > end))
            return false;

    // With exactly one begin and one end and no stray values, this still refuses an end reported
    // before its begin, as in the events end, begin.
    return begin < end;
}

void ParameterLog::parameterValueChanged (int, float)
{
    events.push_back ("value");
}

void ParameterLog::parameterGestureChanged (int, bool gestureIsStarting)
{
    events.push_back (gestureIsStarting ? "begin" : "end");
}
