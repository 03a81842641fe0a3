#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Counts a component's repaints where no window shows them: JUCE tells a
    component's cached image about every repaint before anything else. The
    component must be visible; it owns the counter once attached.
*/
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Attaches a new counter to the component and makes it visible. */
    static RepaintCounter& attachTo (juce::Component& component);

    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override {}
};
