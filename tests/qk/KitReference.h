#pragma once

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

/** Compares a rendered picture with tests/qk/reference/<name>.png.

    A pixel matches when each of its channels is within channelTolerance;
    the picture matches when at most maxMismatchFraction of its pixels do
    not (text anti-aliasing may move a few). On a mismatch the actual
    picture and a difference picture go to the build tree. With the
    environment variable VELLAMOR_UPDATE_REFERENCES=1 the reference is
    written from the actual picture instead, and the comparison passes.
*/
testing::AssertionResult matchesReference (const juce::Image& actual, const juce::String& name, int channelTolerance = 8, double maxMismatchFraction = 0.002);
