#pragma once

#include "qk/ArtKit.h"

#include <juce_graphics/juce_graphics.h>

namespace qk
{
/** Draws a short text from the kit's "glyphs" strip: one row of equal cells,
    one character per cell, in the order that "glyphs.order" of the art
    documents gives. Each character fills the area's height and keeps its
    cell's proportions; a character the order lacks (also in upper case)
    leaves an empty cell. Nothing is shrunk to fit, and vertical
    justification does not move the glyphs.

    Without a usable strip (none, empty text, a strip that does not decode,
    cells narrower than a pixel) the text is drawn with makeFont of the
    area's height in fallbackColour instead.

    Returns the width the glyphs take, or the area's width on the font path.
    Message thread only (it may decode the strip).
*/
float drawGlyphText (juce::Graphics& g,
                     const ArtKit& kit,
                     const juce::String& text,
                     const juce::Rectangle<float>& area,
                     juce::Justification justification,
                     float displayScale,
                     juce::Colour fallbackColour);

} // namespace qk
