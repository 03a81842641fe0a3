#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace qk
{
/** The picture under a JUCE software-rendering context, its clip and its
    transform, reached directly.

    JUCE's software renderer blends pictures through a general loop of one
    pixel at a time, and JUCE 7 gives no public way to the picture it draws
    into. Code that draws large pictures on every frame reaches that picture
    here and blends into it itself, exactly as the renderer would, but many
    pixels at a time.

    A canvas is only valid for the context state it was made in: make it,
    draw, and let it go before the context's clip or transform changes.
    Message thread only.
*/
class SoftwareCanvas
{
public:
    /** The canvas under g. It is invalid, and the caller must let JUCE draw,
        unless g is JUCE's software renderer drawing into an ARGB picture with
        a clip, at full opacity.
    */
    explicit SoftwareCanvas (juce::Graphics& g);

    bool isValid() const noexcept { return state != nullptr; }

    /** The quality the context resamples moved pictures with. */
    juce::Graphics::ResamplingQuality resamplingQuality() const noexcept;

    /** The context's coordinates to the picture's pixels. */
    juce::AffineTransform contextToPixels() const noexcept;

    /** The smallest rectangle, in the picture's pixels, that holds the clip. */
    juce::Rectangle<int> clipBounds() const noexcept;

    /** The clip within area (the picture's pixels), as JUCE intersects it
        with a picture's area before blending the picture there.
    */
    juce::EdgeTable clipWithin (juce::Rectangle<int> area) const;

    /** The picture's pixels, premultiplied ARGB. */
    const juce::Image::BitmapData& pixels() const noexcept { return *target; }

    /** Calls visit (y, x, width, level) for every run of pixels in table,
        with the level the renderer blends a picture there at: 256 for fully,
        otherwise 1 to 255, which scales the picture's pixels (alpha too)
        by level / 256 before they are blended.
    */
    template <typename Visit>
    static void forEachRun (const juce::EdgeTable& table, Visit&& visit)
    {
        RunVisitor<Visit> visitor { visit };
        table.iterate (visitor);
    }

private:
    // What the renderer's picture fills do with each call of the table's
    // iteration: a run at 254 or more counts as full, a single pixel only
    // at 255 and more.
    template <typename Visit>
    struct RunVisitor
    {
        void setEdgeTableYPos (int newY) noexcept { y = newY; }
        void handleEdgeTablePixel (int x, int level) { visit (y, x, 1, level); }
        void handleEdgeTablePixelFull (int x) { visit (y, x, 1, 256); }
        void handleEdgeTableLine (int x, int width, int level) { visit (y, x, width, level < 0xfe ? level : 256); }
        void handleEdgeTableLineFull (int x, int width) { visit (y, x, width, 256); }

        Visit& visit;
        int y = 0;
    };

    juce::RenderingHelpers::SoftwareRendererSavedState* state = nullptr;
    std::optional<juce::Image::BitmapData> target;
};
} // namespace qk
