#pragma once

#include "qk/ArtDocuments.h"

#include <juce_graphics/juce_graphics.h>

namespace qk
{
class ArtImage;
class ArtStore;

/** The art that one editor and its widgets draw from: the nine pictures
    that the library's widgets know by name (null when the art lacks them),
    a copy of the art documents, the store they came from and the editor's
    design scale.

    The picture and store pointers belong to the shared cache and stay valid
    while the editor holds its cache reference. A default kit has no art at
    all, so every lookup through it falls back. Message thread only.
*/
struct ArtKit
{
    ArtImage* knob = nullptr;
    ArtImage* toggle = nullptr;
    ArtImage* button = nullptr;
    ArtImage* lamp = nullptr;
    ArtImage* bezel = nullptr;
    ArtImage* glyphs = nullptr;
    ArtImage* panel = nullptr;
    ArtImage* lettering = nullptr;
    ArtImage* selector = nullptr;

    ArtDocuments documents;

    /** Not owned; null in a default kit. */
    ArtStore* store = nullptr;

    /** Window pixels per design pixel; the editor keeps it equal to its
        design scale.
    */
    float scale = 1.0f;

    /** The store's picture of that base name, or null (always null without a store). */
    ArtImage* find (const juce::String& baseName) const;

    /** Device pixels per design pixel when drawing into g: the context's
        physical pixel scale times the design scale. It picks the 1x, 2x or
        3x variant of a picture.
    */
    float pixelScale (const juce::Graphics& g) const;
};

} // namespace qk
