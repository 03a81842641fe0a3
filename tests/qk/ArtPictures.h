#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Small pictures for the art tests, made with JUCE at run time. */
namespace ArtPictures
{
/** A picture whose every pixel comes from colourAt (x, y). */
juce::Image makeImage (int width, int height, const std::function<juce::Colour (int x, int y)>& colourAt);

/** A picture of one colour. */
juce::Image makeSolid (int width, int height, juce::Colour colour);

/** A film strip of count cells, each cellWidth wide and filled with
    cellColour (its index).
*/
juce::Image makeStrip (int cellWidth, int height, int count);

/** The PNG bytes of a picture. */
juce::MemoryBlock toPng (const juce::Image& image);

/** Opaque colours that name an index (0 to 45): cell i of makeStrip. */
juce::Colour cellColour (int index);

/** The index whose cellColour this pixel shows, or -1 for any other colour. */
int cellIndexOf (juce::Colour pixel);

/** How many pixels of the picture show exactly this colour. */
int countPixels (const juce::Image& image, juce::Colour colour);

/** How many opaque pixels lie within tolerance of this colour in each of
    red, green and blue (for anti-aliased text, whose ink is rarely exact).
*/
int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance);

/** An empty ARGB canvas to draw on, cleared to transparent. */
juce::Image makeCanvas (int width, int height);

/** Writes a picture to the build tree's preview folder to be looked at. */
void savePreview (const juce::Image& image, const juce::String& name);

/** The bytes of one of the library's defaults documents in qk/resources. */
juce::MemoryBlock libraryDocument (const juce::String& fileName);
} // namespace ArtPictures
