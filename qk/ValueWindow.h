#pragma once

#include "qk/ArtKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qk
{
/** A small read-out box showing one text: over the "bezel" picture, over the
    product's panel art (no box of its own), or as a drawn rounded box.

    Screen readers see it as static text whose description is the title, ": "
    and the value; each change of text or description is announced once.
    Message thread only.
*/
class ValueWindow : public juce::Component
{
public:
    explicit ValueWindow (const juce::String& title);
    ~ValueWindow() override;

    /** Shows s; spoken is what the description tells instead when it is not
        empty. Nothing happens when neither the text nor the description
        would change, so a repeated value is announced and repainted once.
    */
    void setValueText (const juce::String& s, const juce::String& spoken);

    /** Draws the text in the palette's dim text colour instead of text. */
    void setDimmed (bool shouldBeDimmed);

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

    /** Called once for every change that setValueText makes, after
        accessibility clients were told and a repaint was asked for.
    */
    std::function<void()> onValueTextChanged;

    /** Not owned; the knob points it at its editor's kit. Null draws the
        plain box and the text in the kit's font.
    */
    const ArtKit* kit = nullptr;

    /** Height of the text line as a fraction of the window's height. */
    float textHeight = 0.62f;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::String text;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueWindow)
};

} // namespace qk
