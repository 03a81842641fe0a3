#include "tests/qk/RepaintCounter.h"

RepaintCounter& RepaintCounter::attachTo (juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    component.setVisible (true);
    counter->count = 0; // becoming visible is no repaint of the widget's own
    return *counter;
}

bool RepaintCounter::invalidateAll()
{
    ++count;
    return true;
}

bool RepaintCounter::invalidate (const juce::Rectangle<int>&)
{
    ++count;
    return true;
}
