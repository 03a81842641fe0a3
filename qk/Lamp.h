#pragma once

#include "qk/ArtKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** A read-only indicator with four states: 0 off, 1 amber, 2 green and any
    other value orange. It shows a frame of the kit's "lamp" strip, or a
    drawn disc in the state's colour that glows unless the lamp is off.

    Accessibility clients see static text: the title, and a description that
    names the current state in the owner's words. The lamp takes no mouse
    input, so clicks reach whatever lies beneath it. Message thread only.
*/
class Lamp : public juce::Component
{
public:
    explicit Lamp (const juce::String& title);
    ~Lamp() override;

    /** Shows a state; text names it for accessibility clients, and an empty
        text reads as "off" (an owner that says nothing says nothing is on).
        Repaints and notifies clients only when the state or its wording
        changed.
    */
    void setState (int newState, const juce::String& text);

    int getState() const noexcept { return state; }

    void paint (juce::Graphics&) override;

    // Public so that an owner can inspect what accessibility clients get,
    // also where no native window exists to ask for it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Not owned; null draws the disc. The editor points it at its own kit,
        which outlives the lamp.
    */
    const ArtKit* kit = nullptr;

private:
    bool drawArt (juce::Graphics&, const juce::Rectangle<float>& bounds) const;
    void drawDisc (juce::Graphics&, const juce::Rectangle<float>& bounds) const;

    int state = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lamp)
};

} // namespace qk
