#include "qk/ValueWindow.h"

#include "qk/ArtImage.h"
#include "qk/GlyphText.h"
#include "qk/Palette.h"

namespace qk
{
ValueWindow::ValueWindow (const juce::String& title)
{
    setTitle (title);

    // It takes the clicks over itself; a knob turns that off so that its
    // slider underneath gets them.
    setInterceptsMouseClicks (true, false);
}

ValueWindow::~ValueWindow() = default;

void ValueWindow::setValueText (const juce::String& s, const juce::String& spoken)
{
    const auto description = getTitle() + ": " + (spoken.isNotEmpty() ? spoken : s);

    if (s == text && description == getDescription())
        return;

    text = s;
    setDescription (description);

    // The handler exists only while the window is on screen.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();

    if (onValueTextChanged)
        onValueTextChanged();
}

void ValueWindow::setDimmed (bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;

    dimmed = shouldBeDimmed;
    repaint();
}

void ValueWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    const float ps = kit != nullptr ? kit->pixelScale (g) : 1.0f;

    // A bezel that does not decode falls through to the drawn box.
    const bool drewBezel = kit != nullptr && kit->bezel != nullptr && w > 0.0f && h > 0.0f && kit->bezel->draw (g, bounds, ps, juce::RectanglePlacement::stretchToFit);

    // Over panel art the box is the panel's own; elsewhere a drawn one.
    if (! drewBezel && ! (kit != nullptr && ArtImage::isPresent (kit->panel)))
    {
        constexpr float corner = 4.0f;
        g.setColour (palette::background.darker (0.4f));
        g.fillRoundedRectangle (bounds, corner);

        g.setColour (palette::outline);
        g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f) }, corner, 1.0f);
    }

    if (text.isEmpty())
        return;

    const float lineHeight = juce::jmax (0.0f, textHeight * h);
    const juce::Rectangle<float> textArea { bounds.getX() + 0.06f * w,
                                            bounds.getY() + (1.0f - textHeight) * h * 0.5f,
                                            juce::jmax (0.0f, 0.88f * w),
                                            lineHeight };

    static const ArtKit noArt;
    drawGlyphText (g, kit != nullptr ? *kit : noArt, text, textArea, juce::Justification::centred, ps, dimmed ? palette::textDim : palette::text);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace qk
