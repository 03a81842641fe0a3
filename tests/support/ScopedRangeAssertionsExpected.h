#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/** JUCE's range conversions assert in debug builds when a parameter holds
    NaN. Where that NaN is the input under test, those assertions are
    expected; any other assertion still fails the running test. Installs
    itself as JUCE's logger for its lifetime (test thread only). */
class ScopedRangeAssertionsExpected : private juce::Logger
{
public:
    ScopedRangeAssertionsExpected() { juce::Logger::setCurrentLogger (this); }
    ~ScopedRangeAssertionsExpected() override { juce::Logger::setCurrentLogger (previous); }

private:
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure") && ! message.contains ("juce_NormalisableRange.h"))
            ADD_FAILURE() << message;
    }

    juce::Logger* previous = juce::Logger::getCurrentLogger();
};
