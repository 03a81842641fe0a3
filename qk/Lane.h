#pragma once

#include "qk/ArtKit.h"
#include "qk/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qk
{
/** A read-only horizontal bar for a value in 0..1, grown from the left end
    of its track or, when bipolar, from the track's centre, with up to four
    thin marker lines across the whole lane.

    It sits on the kit's "bezel" picture, on nothing when the panel art
    already provides a backing, or on a drawn box. Accessibility clients see
    static text: the title and the spoken form of the last value given one.
    Message thread only.
*/
class Lane : public juce::Component
{
public:
    /** One marker line; its label is kept for the owner and never drawn. */
    struct Marker
    {
        float position = 0.0f;
        juce::Colour colour { 0x00000000 };
        juce::String label;
        bool visible = false;
    };

    static constexpr int numMarkers = 4;

    explicit Lane (const juce::String& title);
    ~Lane() override;

    /** Shows a value, limited to 0..1. text is its spoken form; an empty
        text keeps the description. Changes smaller than 0.002 without a text
        are ignored, so that a meter fed every frame repaints only when the
        bar moves visibly.
    */
    void setValue (float newValue, const juce::String& text);

    float getValue() const noexcept { return value; }

    /** Shows the marker of a slot 0 to 3 at a position limited to 0..1;
        other slots are ignored.
    */
    void setMarker (int slot, float position, juce::Colour markerColour, const juce::String& label);

    /** Hides all four markers and forgets their positions, colours and labels. */
    void clearMarkers();

    /** The marker of a slot 0 to 3; a hidden default marker for any other slot. */
    const Marker& getMarker (int slot) const noexcept;

    void paint (juce::Graphics&) override;

    // Public so that an owner can inspect what accessibility clients get,
    // also where no native window exists to ask for it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Not owned; null draws the box. The editor points it at its own kit,
        which outlives the lane.
    */
    const ArtKit* kit = nullptr;

    /** False: the bar grows from the track's left end; true: from its centre. */
    bool bipolar = false;

    /** The bar's colour. */
    juce::Colour colour = palette::accent;

private:
    void drawBacking (juce::Graphics&, const juce::Rectangle<float>& bounds, float artScale) const;

    float value = 0.0f;
    std::array<Marker, numMarkers> markers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lane)
};

} // namespace qk
