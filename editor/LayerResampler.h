#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

/** Draws a picture moved by an affine transform the way JUCE's software
    renderer does at its default (bilinear) quality, several times faster.

    JUCE resamples a transformed picture one pixel at a time, through an
    edge table of the picture's outline, and blends each pixel on its own.
    Here the picture is resampled with SSE2, or AVX2 where the machine has
    it, in short runs and only where the context's clip and the picture's
    showing pixels are, and each run is blended straight into the
    renderer's pixels, exactly as the renderer blends.

    The sampling is JUCE's: each pixel centre goes back through the inverse
    transform, the four source pixels around it are weighted with 8-bit
    fractions, and rows and columns past the picture's last are clamped the
    same way. A picture that shows up to its edges is clipped to its outline,
    anti-aliased, as JUCE clips it. A picture only shifted by whole pixels
    is copied, as JUCE copies it.

    Message thread only. Drawing allocates nothing but JUCE's own edge
    tables, as JUCE's drawing does.
*/
class LayerResampler
{
public:
    /** Draws picture through pictureToContext (picture pixels to the
        context's own coordinates) and returns true, or draws nothing and
        returns false when the context is not JUCE's software renderer
        drawing into an ARGB picture at full opacity and the default quality:
        the caller then lets JUCE draw.
    */
    bool draw (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& pictureToContext);

    /** Whether AVX2 may be used where the machine has it (it may at first);
        otherwise SSE2 does all. For comparing the two; message thread only.
    */
    static void allowWideVectors (bool allowed) noexcept;

private:
    /** Where a picture shows (its pixels with any alpha), in its own pixels. */
    struct Coverage
    {
        /** True when any pixel within area shows. */
        bool showsWithin (juce::Rectangle<int> area) const noexcept;

        juce::Rectangle<int> bounds; // the smallest rectangle around them
        juce::Path outline;          // the picture's own rectangle
        int cellColumns = 0;
        int cellRows = 0;
        std::vector<int> showingCellsAbove; // summed: at (column, row), the cells that show left of and above it
    };

    /** Writes count samples of source to out, the first at (fixedX, fixedY)
        and each next one a step further, in JUCE's units of 1/256 pixel with
        24 more fraction bits, less half a pixel. Returns false, writing
        nothing, when every sample reads only transparent pixels. Both
        pictures are premultiplied ARGB.
    */
    static bool resampleSegment (const juce::Image::BitmapData& source, const Coverage&, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, juce::uint32* out, int count) noexcept;

    /** Found on first use of each picture. */
    const Coverage& coverageOf (const juce::Image& picture);

    // Keyed by the shared store's decoded pictures, which outlive the editor.
    std::map<const juce::ImagePixelData*, Coverage> coverages;
};
