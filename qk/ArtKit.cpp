/*
 * Sends picture lookups to the store when there is one, and scales the context's physical pixel
 * scale by the design scale.
 */
#include "qk/ArtKit.h"

#include "qk/ArtStore.h"

namespace qk
{
ArtImage* ArtKit::find (const juce::String& baseName) const
{
    return store != nullptr ? store->find (baseName) : nullptr;
}

float ArtKit::pixelScale (const juce::Graphics& g) const
{
    // For example, a 2x screen at design scale 1.5 gives 3.
    return g.getInternalContext().getPhysicalPixelScaleFactor() * scale;
}

} // namespace qk
