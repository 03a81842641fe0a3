#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

/** Draws a picture moved by an affine transform the way JUCE's software
    renderer does at its default (bilinear) quality, several times faster.

    JUCE resamples a transformed picture one pixel at a time, through an
    edge table of the picture's outline. Here the picture is resampled into
    a scratch picture with SSE2 (AVX2 where the machine has it), a band of
    rows at a time and only where the context's clip and the picture's
    showing pixels are, and each band is blitted unmoved: JUCE copies an
    untransformed picture through the clip without resampling it.

    The sampling is JUCE's: each pixel centre goes back through the inverse
    transform, the four source pixels around it are weighted with 8-bit
    fractions, and rows and columns past the picture's last are clamped the
    same way. A picture that shows up to its edges is clipped to its outline,
    anti-aliased, as JUCE clips it.

    Message thread only. The scratch picture holds one band of rows; it grows
    to the widest layer drawn and is kept, so drawing allocates nothing of
    its own once the window's size has settled.
*/
class LayerResampler
{
public:
    /** Draws picture through pictureToContext (picture pixels to the
        context's own coordinates) and returns true, or draws nothing and
        returns false when the context maps its coordinates to device pixels
        by more than a whole-pixel shift: the caller then lets JUCE draw.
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

        juce::Rectangle<int> bounds;    // the smallest rectangle around them
        juce::Path outline;             // the picture's own rectangle
        juce::RectangleList<int> bands; // per band of rows, the columns from the first to the last, grown by a pixel
        int cellColumns = 0;
        int cellRows = 0;
        std::vector<int> showingCellsAbove; // summed: at (column, row), the cells that show left of and above it
    };

    /** Writes rows firstRow to firstRow + numRows - 1 of dest: the pixel at
        (x, y) becomes source sampled at destToSource (x + 0.5, y + 0.5).
        Both pictures are premultiplied ARGB. Runs of pixels whose samples
        read only transparent pixels of source become transparent at once.
    */
    static void resampleRows (const juce::Image::BitmapData& source, const Coverage&, const juce::AffineTransform& destToSource, const juce::Image::BitmapData& dest, int firstRow, int numRows);

    /** Found on first use of each picture. */
    const Coverage& coverageOf (const juce::Image& picture);

    juce::Image scratch;

    // Where a shifted picture shows, in the context's coordinates.
    juce::RectangleList<int> showing;

    // Keyed by the shared store's decoded pictures, which outlive the editor.
    std::map<const juce::ImagePixelData*, Coverage> coverages;
};
