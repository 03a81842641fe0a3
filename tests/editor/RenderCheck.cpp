/*
 * Test helpers for rendered editor pictures: writing them to the render folder, checking them
 * against references with a per-channel tolerance, counting pixels that differ between two renders
 * (optionally ignoring allowed rectangles), and listing pixels of one exact colour.
 */
#include "tests/editor/RenderCheck.h"

#include "tests/support/ReferenceImage.h"

namespace RenderCheck
{
juce::File save (const juce::Image& picture, const juce::String& name)
{
    const auto file = juce::File (VELLAMOR_RENDER_DIR).getChildFile (name + ".png");
    ReferenceImage::writePng (picture, file);
    return file;
}

juce::String compareWithReference (const juce::Image& picture, const juce::String& name)
{
    ReferenceImage::Check check;
    check.referenceFolder = juce::File (VELLAMOR_REFERENCE_DIR);
    check.failureFolder = juce::File (VELLAMOR_RENDER_DIR);
    check.channelTolerance = 8;
    check.allowedShare = 0.0005;
    return ReferenceImage::compare (picture, name, check);
}

int countChangesOutside (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& allowed)
{
    int count = 0;

    // Loops over before's size only, so after must be at least that large; colours compare
    // exactly, alpha included.
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! allowed.containsPoint ({ x, y }))
                ++count;

    return count;
}

int countChanges (const juce::Image& before, const juce::Image& after)
{
    // An empty rectangle list contains no point, so every differing pixel counts.
    return countChangesOutside (before, after, {});
}

juce::Array<juce::Point<int>> pixelsOf (const juce::Image& picture, juce::Colour colour)
{
    juce::Array<juce::Point<int>> found;

    // Results come in row-major order, top row first.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) == colour)
                found.add ({ x, y });

    return found;
}
} // namespace RenderCheck
