#pragma once

#include "qk/ArtKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** The kit's look: the palette on JUCE's colour ids, rotary sliders from
    knob art (a film strip or one turning picture) or as a drawn knob, and
    buttons and toggle buttons from the "button" and "toggle" strips or as
    drawn rounded boxes.

    While kit is null the look never draws art. The owner points kit at an
    art kit that outlives the look's drawing. Message thread only.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The component property in which a rotary slider names its knob
        picture; "knob" when absent.
    */
    static constexpr const char* knobArtProperty = "qkKnobArt";

    LookAndFeel();
    ~LookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** Not owned; null until the owner sets it. */
    const ArtKit* kit = nullptr;

private:
    bool drawKnobArt (juce::Graphics&, const juce::Rectangle<float>& workArea, float sliderPos, float angle, juce::Slider&);
    void drawVectorKnob (juce::Graphics&, const juce::Rectangle<float>& workArea, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, float angle, bool enabled);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

} // namespace qk
