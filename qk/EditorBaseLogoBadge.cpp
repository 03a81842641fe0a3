/*
 * Paints the editor's round logo button from the kit's "logo" picture, adding a shrink while
 * pressed, a faint hover tint and an accent ring while it has keyboard focus.
 */
#include "qk/ArtImage.h"
#include "qk/EditorBase.h"
#include "qk/Palette.h"

namespace qk
{
EditorBase::LogoBadge::LogoBadge (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

EditorBase::LogoBadge::~LogoBadge() = default;

void EditorBase::LogoBadge::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (kit == nullptr)
        return;

    const auto* logo = kit->find ("logo");

    if (! ArtImage::isPresent (logo))
        return;

    auto r = getLocalBounds().toFloat();

    // Pressed, the picture shrinks to 92 % of its width about its centre.
    if (shouldDrawButtonAsDown)
        r = r.reduced (0.04f * r.getWidth());

    logo->draw (g, r, kit->pixelScale (g), juce::RectanglePlacement::stretchToFit);

    // The tint is a nearly clear white over the same ellipse. It is left out while pressed, so the
    // shrink alone shows the press.
    if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colour (0x14FFFFFF));
        g.fillEllipse (r);
    }

    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::accent);
        g.drawEllipse (r.reduced (1.0f), 1.5f);
    }
}

} // namespace qk
