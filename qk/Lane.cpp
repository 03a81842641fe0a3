/*
 * Paints a horizontal level lane. A value from 0 to 1 fills an inset track from its left edge, or
 * from its centre when bipolar, and marker slots add 2-pixel vertical lines across the full
 * height. The backing comes from the kit's bezel, is left to the panel art, or is drawn. setValue
 * and setMarker clamp their inputs and repaint, so owners can feed them raw figures.
 */
#include "qk/Lane.h"

#include "qk/ArtImage.h"

#include <cmath>

namespace qk
{
Lane::Lane (const juce::String& title)
{
    setTitle (title);
    // Clicks stop at the lane itself; its children never get them.
    setInterceptsMouseClicks (true, false);
}

Lane::~Lane() = default;

void Lane::setValue (float newValue, const juce::String& text)
{
    const auto v = juce::jlimit (0.0f, 1.0f, newValue);

    // Changes under 0.002 that come without text are dropped, so going from 0.500 to 0.501 does
    // not repaint. An empty text keeps the previous description.
    if (std::abs (v - value) < 0.002f && text.isEmpty())
        return;

    value = v;

    if (text.isNotEmpty())
        setDescription (getTitle() + ": " + text);

    repaint();
}

void Lane::setMarker (int slot, float position, juce::Colour markerColour, const juce::String& label)
{
    if (slot < 0 || slot >= numMarkers)
        return;

    markers[(size_t) slot] = { juce::jlimit (0.0f, 1.0f, position), markerColour, label, true };
    repaint();
}

void Lane::clearMarkers()
{
    markers.fill (Marker());
    repaint();
}

const Lane::Marker& Lane::getMarker (int slot) const noexcept
{
    // Out-of-range slots read a shared default marker instead of indexing past the array.
    static const Marker none;
    return slot >= 0 && slot < numMarkers ? markers[(size_t) slot] : none;
}

void Lane::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawBacking (g, bounds, kit != nullptr ? kit->pixelScale (g) : 1.0f);

    // The track's margin is a share of the height on all four sides, so a
    // lane keeps its look at any length.
    const auto margin = 0.22f * bounds.getHeight();
    // For a 20-pixel-high lane the margin is 4.4, which leaves an 11.2-pixel track.
    const juce::Rectangle<float> track (bounds.getX() + margin,
                                        bounds.getY() + margin,
                                        juce::jmax (0.0f, bounds.getWidth() - 2.0f * margin),
                                        juce::jmax (0.0f, bounds.getHeight() - 2.0f * margin));

    if (track.getWidth() <= 0.0f || track.getHeight() <= 0.0f)
        return;

    const auto tx = track.getX();
    const auto tw = track.getWidth();

    g.setColour (colour);

    if (bipolar)
    {
        // Value 0.25 on a 100-pixel track gives an offset of -25, so the bar runs from 25 pixels
        // left of centre up to the centre.
        const auto offset = (value - 0.5f) * tw;
        const auto centre = tx + 0.5f * tw;
        g.fillRect (juce::Rectangle<float> (juce::jmin (centre, centre + offset), track.getY(), std::abs (offset), track.getHeight()));
    }
    else
    {
        g.fillRect (juce::Rectangle<float> (tx, track.getY(), juce::jmax (0.0f, value * tw), track.getHeight()));
    }

    for (const auto& marker : markers)
    {
        if (! marker.visible)
            continue;

        g.setColour (marker.colour);
        // Positions map onto the track, not the bounds, so position 0 sits at the track's left
        // edge.
        g.fillRect (juce::Rectangle<float> (tx + marker.position * tw - 1.0f, bounds.getY(), 2.0f, bounds.getHeight()));
    }
}

void Lane::drawBacking (juce::Graphics& g, const juce::Rectangle<float>& bounds, float artScale) const
{
    // A bezel that fails to draw falls through to the other backings.
    if (kit != nullptr && kit->bezel != nullptr && kit->bezel->draw (g, bounds, artScale, juce::RectanglePlacement::stretchToFit))
        return;

    // The panel art already gives the lane its ground.
    if (kit != nullptr && ArtImage::isPresent (kit->panel))
        return;

    g.setColour (palette::background.darker (0.4f));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (palette::outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);
}

std::unique_ptr<juce::AccessibilityHandler> Lane::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace qk
