#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qk
{
/** Blends count premultiplied ARGB pixels of source onto dest exactly as
    JUCE's software renderer blends a picture's pixels, four at a time.

    At level 256 each channel becomes source + dest * (256 - source alpha)
    / 256, rounded down and limited to 255. At a level of 1 to 255 every
    channel of source, alpha too, is first scaled by level / 256, rounded
    down.
*/
void blendPixels (juce::uint32* dest, const juce::uint32* source, int count, int level) noexcept;

/** Writes count pixels of an opaque RGB picture (JUCE's three-byte pixels)
    to dest as opaque ARGB: what the renderer's blend of them comes to.
*/
void copyOpaquePixels (juce::uint32* dest, const juce::uint8* rgb, int count) noexcept;
} // namespace qk
