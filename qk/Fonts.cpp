/*
 * Both helpers build on the default typeface at a pixel height.
 */
#include "qk/Fonts.h"

namespace qk
{
juce::Font makeFont (float height)
{
    return juce::Font (height);
}

juce::Font makeBoldFont (float height)
{
    return makeFont (height).withStyle (juce::Font::bold);
}

} // namespace qk
