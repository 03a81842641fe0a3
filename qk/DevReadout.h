#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** An invisible, inert holder of a text that an editor keeps as a hidden
    child for its developers to fill. It never paints, takes no clicks and is
    hidden from accessibility clients. Message thread only.
*/
class DevReadout : public juce::Component
{
public:
    DevReadout();
    ~DevReadout() override;

    void paint (juce::Graphics&) override;

    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevReadout)
};

} // namespace qk
