#include "qk/ArtButton.h"

#include "qk/ArtImage.h"
#include "qk/GlyphText.h"
#include "qk/Palette.h"

namespace qk
{
ArtButton::ArtButton (const juce::String& name)
    : juce::TextButton (name)
{
    setTitle (name);
    setDescription (name);
}

ArtButton::~ArtButton() = default;

void ArtButton::setWordsFrame (int frame, int frameCount)
{
    wordsFrame = frame;
    wordsFrameCount = frameCount;
    repaint();
}

void ArtButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (kit == nullptr || ! ArtImage::isPresent (kit->button))
    {
        juce::TextButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto artScale = kit->pixelScale (g);

    // The hover frame exists only in strips of three frames or more; a
    // two-frame strip shows a hovered button as up.
    const auto frames = kit->documents.frameCount ("button", 2);
    const auto on = shouldDrawButtonAsDown || getToggleState();
    const auto frame = on ? 1 : (shouldDrawButtonAsHighlighted && frames > 2 ? 2 : 0);

    // The label is drawn even when the frame is not: it still names the button.
    kit->button->drawFrame (g, bounds, artScale, juce::jmin (frame, frames - 1), frames);

    if (drawWords (g, bounds, artScale))
        return;

    const juce::Rectangle<float> labelArea (bounds.getX() + 0.1f * bounds.getWidth(),
                                            bounds.getY() + 0.3f * bounds.getHeight(),
                                            juce::jmax (0.0f, 0.8f * bounds.getWidth()),
                                            juce::jmax (0.0f, 0.4f * bounds.getHeight()));

    // Lit button art is light, so a font label turns dark on it; a press
    // alone does not change the label.
    const auto fallbackColour = getToggleState() ? palette::background : palette::text;
    drawGlyphText (g, *kit, getButtonText(), labelArea, juce::Justification::centred, artScale, fallbackColour);
}

bool ArtButton::drawWords (juce::Graphics& g, const juce::Rectangle<float>& bounds, float artScale) const
{
    if (wordsFrame < 0 || wordsFrameCount <= 0)
        return false;

    const auto* words = kit->find ("words");

    if (! ArtImage::isPresent (words))
        return false;

    // The words frame is the whole label, whether or not it decodes.
    words->drawFrame (g, bounds, artScale, wordsFrame, wordsFrameCount);
    return true;
}

} // namespace qk
