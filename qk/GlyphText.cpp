/*
 * Draws text from equal cells of the kit's glyph strip, and falls back to plain font drawing
 * whenever the strip, its order string or its cell size is unusable. drawGlyphText reads the order
 * and derives the cell and advance sizes. It then places the run by horizontal justification and
 * draws each character's cell in turn.
 */
#include "qk/GlyphText.h"

#include "qk/ArtImage.h"
#include "qk/Fonts.h"

namespace qk
{
namespace
{
// The characters of a strip that no document describes.
const char* const defaultGlyphOrder = "0123456789.-+ ";

int findCell (const juce::String& order, juce::juce_wchar c)
{
    // An exact match wins. Otherwise the upper-case form is tried, so an order made of capitals
    // also serves lower-case text.
    const auto index = order.indexOfChar (c);
    return index >= 0 ? index : order.indexOfChar (juce::CharacterFunctions::toUpperCase (c));
}

float drawWithFont (juce::Graphics& g,
                    const juce::String& text,
                    const juce::Rectangle<float>& area,
                    juce::Justification justification,
                    juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (makeFont (area.getHeight()));
    g.drawText (text, area, justification, false);
    // The font path reports the whole area as used, whatever the text's width.
    return area.getWidth();
}
} // namespace

float drawGlyphText (juce::Graphics& g,
                     const ArtKit& kit,
                     const juce::String& text,
                     const juce::Rectangle<float>& area,
                     juce::Justification justification,
                     float displayScale,
                     juce::Colour fallbackColour)
{
    if (! ArtImage::isPresent (kit.glyphs) || text.isEmpty())
        return drawWithFont (g, text, area, justification, fallbackColour);

    const auto orderValue = kit.documents.lookup ("glyphs.order");
    const auto order = orderValue.isVoid() ? juce::String (defaultGlyphOrder) : orderValue.toString();
    const auto& strip = kit.glyphs->imageForScale (displayScale);

    if (! strip.isValid() || order.isEmpty())
        return drawWithFont (g, text, area, justification, fallbackColour);

    // Integer division: a 280-pixel strip with 14 characters gives 20-pixel cells, and any
    // leftover pixels at the strip's right end are never drawn.
    const auto cellWidth = strip.getWidth() / order.length();
    const auto cellHeight = strip.getHeight();

    if (cellWidth <= 0 || cellHeight <= 0)
        return drawWithFont (g, text, area, justification, fallbackColour);

    // Each cell is scaled to the area's height: 20 x 32 cells in a 16-pixel-high area advance 10,
    // so "1.5" takes 30.
    const auto advance = area.getHeight() / (float) cellHeight * (float) cellWidth;
    const auto total = (float) text.length() * advance;

    auto x = area.getX();

    // A run wider than the area gets a negative offset. When centred it spills past both edges;
    // when right-justified it spills past the left edge.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x += (area.getWidth() - total) * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x += area.getWidth() - total;

    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto cell = findCell (order, p.getAndAdvance());

        if (cell >= 0)
            g.drawImage (strip.getClippedImage ({ cell * cellWidth, 0, cellWidth, cellHeight }),
                         { x, area.getY(), advance, area.getHeight() },
                         juce::RectanglePlacement::stretchToFit,
                         false);

        x += advance;
    }

    return total;
}

} // namespace qk
