#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures rendered by the editor tests: saving them to be looked at,
    comparing them with reference pictures, and finding where two differ.
*/
namespace RenderCheck
{
/** Writes the picture to the build tree's render folder as name.png. */
juce::File save (const juce::Image& picture, const juce::String& name);

/** Compares the picture with reference/name.png in the source tree.
    Channels may differ by a few steps (anti-aliasing on another machine),
    and one pixel in 2000 by more. Returns an empty text when they agree;
    otherwise says why and writes name-actual.png and name-difference.png
    beside the other renders. With VELLAMOR_UPDATE_REFERENCES=1 in the
    environment it writes the reference instead and agrees.
*/
juce::String compareWithReference (const juce::Image& picture, const juce::String& name);

/** How many pixels differ between two pictures of the same size and lie
    outside every rectangle of allowed (in the pictures' pixels).
*/
int countChangesOutside (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& allowed);

/** How many pixels differ at all. */
int countChanges (const juce::Image& before, const juce::Image& after);

/** The pixels that show exactly this colour. */
juce::Array<juce::Point<int>> pixelsOf (const juce::Image& picture, juce::Colour colour);
} // namespace RenderCheck
