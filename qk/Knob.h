#pragma once

#include "qk/ArtKit.h"
#include "qk/ValueWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** A captioned rotary control bound to one parameter of a value tree state.

    Plain mode (no knob art): caption above, an editable text box below, no
    hover read-out. Art mode (setArt with a kit holding the slider's knob
    picture): no text box, the caption hidden over panel art, the rotary
    range from the art documents, and a value window over the knob while the
    mouse is over it. Message thread only.
*/
class Knob : public juce::Component
{
public:
    /** Binds the slider to parameterID of state; an ID the state does not
        hold leaves the slider unbound.
    */
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& caption);
    ~Knob() override;

    /** Draws from artKit (not owned; it must outlive the knob's drawing) with
        the knob picture artName, switching to art mode when that picture is
        present and back to plain mode otherwise.
    */
    void setArt (const ArtKit* artKit, const juce::String& artName);

    /** Lets the owner forbid the hover read-out; it only ever shows in art mode. */
    void setValueWindowEnabled (bool shouldBeEnabled);

    void setLabelVisible (bool shouldBeVisible);

    /** Renews the read-out's text from the slider's value while hovering is
        meant to show it.
    */
    void updateValueWindow();

    /** True when the kit holds a present picture of the slider's knob art name. */
    bool hasArt() const;

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Slider slider;
    juce::Label label;
    ValueWindow valueWindow { "Value" };

private:
    void usePlainTextBox();

    const ArtKit* kit = nullptr;
    bool showValueOnHover = false;
    bool valueWindowEnabled = true;

    // Declared last so that it goes first, while the slider it is bound to
    // still exists.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace qk
