// Where a picture shows: every pixel that is not fully transparent lies well
// inside the area, pictures that gain nothing from it get none, and drawing
// a moved picture through it as a clip gives the same picture (up to the
// rounding of resampling, which restarts where a clip edge splits a row).

#include "editor/SceneLayerMask.h"
#include "tests/support/PixelCompare.h"

#include <gtest/gtest.h>

namespace
{
// Soft-edged blobs on a transparent picture, as the scene's pictures are.
juce::Image blobs (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setColour (juce::Colours::orange);
    g.fillEllipse (0.1f * (float) width, 0.2f * (float) height, 0.3f * (float) width, 0.5f * (float) height);
    g.setColour (juce::Colours::teal.withAlpha (0.6f));
    g.fillRect (juce::Rectangle<float> (0.55f * (float) width, 0.05f * (float) height, 0.3f * (float) width, 0.2f * (float) height));
    g.setColour (juce::Colours::white);
    g.drawLine (0.0f, (float) height - 1.5f, (float) width, (float) height - 1.5f, 1.0f); // along the bottom edge
    return picture;
}

TEST (SceneLayerMask, PicturesThatGainNothingGetNoMask)
{
    juce::Image opaque (juce::Image::ARGB, 200, 100, false);
    opaque.clear (opaque.getBounds(), juce::Colours::red);
    juce::Image noAlpha (juce::Image::RGB, 200, 100, true);

    const struct
    {
        const char* what;
        juce::Image picture;
    } cases[] = {
        { "small", blobs (60, 60) },
        { "without alpha", noAlpha },
        { "opaque everywhere", opaque },
        { "invalid", juce::Image() },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (findShowingArea (c.picture).isEmpty()) << c.what;
}

TEST (SceneLayerMask, EveryShowingPixelLiesWellInsideTheArea)
{
    const auto picture = blobs (301, 157);
    const auto area = findShowingArea (picture);
    ASSERT_FALSE (area.isEmpty());

    int showing = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() != 0)
            {
                ++showing;

                // Three pixels around it, corners included.
                for (const auto corner : { juce::Point<float> (-3.0f, -3.0f), { 4.0f, -3.0f }, { -3.0f, 4.0f }, { 4.0f, 4.0f } })
                    ASSERT_TRUE (area.contains (juce::Point<float> ((float) x, (float) y) + corner)) << x << ", " << y;
            }

    // The empty part well away from the blobs is left out.
    EXPECT_GT (showing, 0);
    EXPECT_FALSE (area.contains (0.9f * (float) picture.getWidth(), 0.6f * (float) picture.getHeight()));
    EXPECT_FALSE (area.contains (0.02f * (float) picture.getWidth(), 0.5f * (float) picture.getHeight()));
}

// Drawn turned, shrunk to half, enlarged, at fractions of a pixel, with and
// without the clip, over a patterned background.
TEST (SceneLayerMask, ClippingToTheAreaLeavesTheDrawnPictureAsItWas)
{
    const auto picture = blobs (301, 157);
    const auto area = findShowingArea (picture);

    const struct
    {
        const char* what;
        juce::AffineTransform transform;
    } cases[] = {
        { "in place", juce::AffineTransform::translation (10.0f, 20.0f) },
        { "fraction of a pixel", juce::AffineTransform::translation (10.37f, 20.81f) },
        { "turned 5 degrees", juce::AffineTransform::rotation (0.0873f, 150.0f, 80.0f).translated (30.3f, 40.6f) },
        { "turned the other way", juce::AffineTransform::rotation (-0.0873f, 150.0f, 80.0f).translated (30.3f, 60.6f) },
        { "half size", juce::AffineTransform::scale (0.5f).translated (50.2f, 60.7f) },
        { "squeezed", juce::AffineTransform::scale (1.0f, 0.659f).translated (20.5f, 30.5f) },
        { "three times", juce::AffineTransform::scale (2.9999f).rotated (0.03f).translated (-100.4f, -50.3f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto render = [&] (bool clipped)
        {
            juce::Image out (juce::Image::RGB, 400, 260, true);
            juce::Graphics g (out);
            g.fillCheckerBoard (out.getBounds().toFloat(), 7.0f, 5.0f, juce::Colours::darkgrey, juce::Colours::lightblue);

            if (clipped)
                g.reduceClipRegion (area, c.transform);

            g.drawImageTransformed (picture, c.transform);
            return out;
        };

        // Over an opaque background, so alpha never differs.
        EXPECT_LE (PixelCompare::largestChannelStep (render (false), render (true)), 2);
    }
}
} // namespace
