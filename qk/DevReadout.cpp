/*
 * Sets up a component that paints nothing, ignores clicks and starts hidden.
 */
#include "qk/DevReadout.h"

namespace qk
{
DevReadout::DevReadout()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

DevReadout::~DevReadout() = default;

void DevReadout::paint (juce::Graphics&) {}

} // namespace qk
