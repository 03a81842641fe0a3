/*
 * Paints a read-only state lamp, either as a frame of the kit's lamp strip or, when that is
 * unavailable or fails to draw, as a drawn disc. State values fold onto four frames and colours
 * through frameForState. setState keeps the accessibility description in step with the state and
 * notifies clients only on a real change.
 */
#include "qk/Lamp.h"

#include "qk/ArtImage.h"
#include "qk/Palette.h"

namespace qk
{
namespace
{
// States 0 to 2 have their own frame and colour; every other value shares
// the fourth, so an owner's out-of-range state still reads as "on".
int frameForState (int state) noexcept
{
    // Negative values also fall to the fourth frame.
    return state >= 0 && state <= 2 ? state : 3;
}

juce::Colour colourForState (int state)
{
    switch (frameForState (state))
    {
        case 0:
            return palette::outline;
        case 1:
            return palette::warn;
        case 2:
            return palette::good;
        default:
            return palette::accent;
    }
}
} // namespace

Lamp::Lamp (const juce::String& title)
{
    setTitle (title);
    setDescription (title + ": off");
    setInterceptsMouseClicks (false, false);
}

Lamp::~Lamp() = default;

void Lamp::setState (int newState, const juce::String& text)
{
    const auto description = getTitle() + ": " + (text.isNotEmpty() ? text : juce::String ("off"));

    // Comparing the description too means that new wording for an unchanged state still reaches
    // accessibility clients.
    if (newState == state && description == getDescription())
        return;

    state = newState;
    setDescription (description);

    // A null handler skips the notification but not the repaint.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();
}

void Lamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (! drawArt (g, bounds))
        drawDisc (g, bounds);
}

bool Lamp::drawArt (juce::Graphics& g, const juce::Rectangle<float>& bounds) const
{
    if (kit == nullptr || ! ArtImage::isPresent (kit->lamp))
        return false;

    // A strip with fewer frames than states shows its last frame for the
    // states it lacks.
    const auto frames = kit->documents.frameCount ("lamp", 3);
    // A 3-frame strip with state 5: frameForState gives 3, which is clamped to frame 2.
    const auto frame = juce::jmin (frameForState (state), frames - 1);
    // A false return from drawFrame sends paint to the disc instead.
    return kit->lamp->drawFrame (g, bounds, kit->pixelScale (g), frame, frames);
}

void Lamp::drawDisc (juce::Graphics& g, const juce::Rectangle<float>& bounds) const
{
    const auto colour = colourForState (state);
    const auto d = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto square = juce::Rectangle<float> (d, d).withCentre (bounds.getCentre());

    // For d = 20 the body is inset by 2.4 and is 15.2 across. The glow grows it by 2.8 per side to
    // 20.8, a little past the square.
    const auto inset = 0.12f * d;
    const juce::Rectangle<float> body (square.getX() + inset,
                                       square.getY() + inset,
                                       juce::jmax (0.0f, d - 2.0f * inset),
                                       juce::jmax (0.0f, d - 2.0f * inset));

    g.setColour (colour);
    g.fillEllipse (body);

    if (state != 0)
    {
        const auto grow = 0.14f * d;
        const juce::Rectangle<float> glow (body.getX() - grow,
                                           body.getY() - grow,
                                           juce::jmax (0.0f, body.getWidth() + 2.0f * grow),
                                           juce::jmax (0.0f, body.getHeight() + 2.0f * grow));
        g.setColour (colour.withAlpha (0.25f));
        g.fillEllipse (glow);
    }

    // The rim uses the background colour at 60 % and never thins below one pixel.
    g.setColour (palette::background.withAlpha (0.6f));
    g.drawEllipse (body, juce::jmax (1.0f, 0.06f * d));
}

std::unique_ptr<juce::AccessibilityHandler> Lamp::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace qk
