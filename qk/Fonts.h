#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qk
{
/** The kit's plain font: the default typeface at this height in pixels.
    Every drawn text of the kit and its editors goes through these two, so
    the choice of typeface lives in one place.
*/
juce::Font makeFont (float height);

/** The same typeface and height in its bold style. */
juce::Font makeBoldFont (float height);

} // namespace qk
