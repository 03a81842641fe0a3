#include "editor/SceneLayerMask.h"

namespace
{
// Cells of this many pixels square are kept whole when any of their pixels
// shows; the rows of cells become the rectangles.
constexpr int cell = 16;

// In picture pixels: one screen pixel covers at most two of them, an
// anti-aliased clip edge reaches one screen pixel in, and bilinear
// resampling reads one more.
constexpr int margin = 4;

// Below this many pixels a picture is drawn whole: building the clip costs
// about what it saves.
constexpr int smallestMasked = 200 * 200;
} // namespace

juce::Path findShowingArea (const juce::Image& picture)
{
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB || picture.getWidth() * picture.getHeight() < smallestMasked)
        return {};

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const auto columns = (pixels.width + cell - 1) / cell;
    const auto rows = (pixels.height + cell - 1) / cell;
    std::vector<bool> shows ((size_t) columns);
    juce::Path area;
    int showingCells = 0;

    for (int top = 0; top < pixels.height; top += cell)
    {
        std::fill (shows.begin(), shows.end(), false);

        for (int y = top; y < juce::jmin (top + cell, pixels.height); ++y)
        {
            const auto* alpha = pixels.getLinePointer (y) + juce::PixelARGB::indexA;

            for (int x = 0; x < pixels.width; ++x, alpha += pixels.pixelStride)
                if (*alpha != 0)
                    shows[(size_t) (x / cell)] = true;
        }

        // Each run of showing cells in the row becomes one rectangle, grown
        // into its neighbours: overlapping rectangles leave no seam inside
        // their union, where rectangles that only touch would leave
        // anti-aliased hairlines along their common edges once turned.
        for (int column = 0; column < columns; ++column)
        {
            if (! shows[(size_t) column])
                continue;

            auto end = column + 1;

            while (end < columns && shows[(size_t) end])
                ++end;

            showingCells += end - column;
            area.addRectangle (juce::Rectangle<int> (column * cell, top, (end - column) * cell, cell).expanded (margin).toFloat());
            column = end;
        }
    }

    // Not worth a clip when nearly everything shows.
    if (showingCells * 10 > rows * columns * 9)
        return {};

    return area;
}
