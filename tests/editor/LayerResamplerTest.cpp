// The layer resampler draws what JUCE draws: a picture turned, scaled,
// shifted by fractions of a pixel or by whole pixels, with a transparent
// border or showing up to its edges, through a clip of rectangles and an
// anti-aliased ellipse, over a patterned background, and through contexts
// that shift or scale their coordinates, comes out within the rounding of
// JUCE's own stepping (two levels per channel). A context that is not JUCE's
// software renderer is left to JUCE. Both the AVX2 and the SSE2 paths are
// compared, where the machine has AVX2.

#include "editor/LayerResampler.h"
#include "tests/support/PixelCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Soft blobs on a transparent picture, as most scene pictures are.
juce::Image blobs()
{
    juce::Image picture (juce::Image::ARGB, 181, 97, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0.0f, 0.0f, juce::Colours::purple.withAlpha (0.7f), 181.0f, 97.0f, false));
    g.fillEllipse (8.0f, 10.0f, 90.0f, 70.0f);
    g.setColour (juce::Colours::teal.withAlpha (0.6f));
    g.fillRect (juce::Rectangle<float> (100.3f, 5.5f, 70.0f, 40.0f));
    return picture;
}

// Colour right up to the outline, partly see-through, as a cut-out picture.
juce::Image edgeToEdge()
{
    juce::Image picture (juce::Image::ARGB, 64, 150, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colours::red.withAlpha (0.5f), 64.0f, 150.0f, false));
    g.fillAll();
    g.setColour (juce::Colours::black);
    g.drawRect (picture.getBounds(), 3);
    return picture;
}

juce::Image background()
{
    juce::Image out (juce::Image::ARGB, 320, 240, false);
    juce::Graphics g (out);
    g.fillCheckerBoard (out.getBounds().toFloat(), 7.0f, 5.0f, juce::Colours::darkgrey, juce::Colours::lightblue);
    return out;
}

// The same clip on both sides: two rectangles, then an ellipse.
void clipAsAWindowRepaint (juce::Graphics& g)
{
    juce::RectangleList<int> areas;
    areas.add ({ 0, 0, 320, 150 });
    areas.add ({ 40, 150, 200, 60 });
    g.reduceClipRegion (areas);

    juce::Path ellipse;
    ellipse.addEllipse (10.5f, 5.25f, 290.0f, 220.0f);
    g.reduceClipRegion (ellipse);
}

using PixelCompare::largestChannelStep;

TEST (LayerResampler, DrawsWhatJuceDrawsWithinItsRounding)
{
    const struct
    {
        const char* what;
        juce::AffineTransform transform;
    } cases[] = {
        { "whole-pixel shift", juce::AffineTransform::translation (30.0f, 20.0f) },
        { "shift by less than an eighth of a pixel", juce::AffineTransform::translation (30.05f, 20.1f) },
        { "fraction of a pixel", juce::AffineTransform::translation (30.37f, 20.81f) },
        { "turned 5 degrees", juce::AffineTransform::rotation (0.0873f, 90.0f, 50.0f).translated (40.3f, 30.6f) },
        { "turned the other way, partly off the edge", juce::AffineTransform::rotation (-0.2f, 90.0f, 50.0f).translated (-20.3f, 60.6f) },
        { "half size", juce::AffineTransform::scale (0.5f).translated (50.2f, 60.7f) },
        { "enlarged and sheared", juce::AffineTransform::scale (1.7f, 1.3f).sheared (0.2f, 0.0f).translated (5.5f, 2.25f) },
        { "mirrored", juce::AffineTransform::scale (-1.0f, 1.0f).translated (250.4f, 40.1f) },
    };

    const struct
    {
        const char* what;
        juce::Image picture;
    } pictures[] = { { "transparent border", blobs() }, { "shows up to its edges", edgeToEdge() } };

    // How the context maps its coordinates to the picture it draws into:
    // as a window's own repaint does, from a moved origin, and scaled as on
    // a screen of one and a half times the density.
    const struct
    {
        const char* what;
        std::function<void (juce::Graphics&)> apply;
    } contexts[] = {
        { "plain context", [] (juce::Graphics&) {} },
        { "moved origin", [] (juce::Graphics& g)
          { g.setOrigin ({ -7, 11 }); } },
        { "scaled context", [] (juce::Graphics& g)
          { g.addTransform (juce::AffineTransform::scale (1.5f).translated (-30.0f, -20.0f)); } },
    };

    for (const auto wide : { true, false })
        for (const auto& context : contexts)
            for (const auto& p : pictures)
                for (const auto& c : cases)
                {
                    SCOPED_TRACE (juce::String (p.what) + ", " + c.what + ", " + context.what + (wide ? "" : ", SSE2 only"));
                    LayerResampler::allowWideVectors (wide);
                    const auto untouched = background();
                    auto byJuce = untouched.createCopy();
                    auto byResampler = untouched.createCopy();

                    {
                        juce::Graphics g (byJuce);
                        clipAsAWindowRepaint (g);
                        context.apply (g);
                        g.drawImageTransformed (p.picture, c.transform);
                    }

                    LayerResampler resampler;

                    for (int pass = 0; pass < 2; ++pass) // the second finds the picture's coverage kept
                    {
                        byResampler = untouched.createCopy();
                        juce::Graphics g (byResampler);
                        clipAsAWindowRepaint (g);
                        context.apply (g);
                        ASSERT_TRUE (resampler.draw (g, p.picture, c.transform));
                    }

                    EXPECT_GT (largestChannelStep (byJuce, untouched), 100); // the picture is there
                    EXPECT_LE (largestChannelStep (byResampler, byJuce), 2);
                }

    LayerResampler::allowWideVectors (true);
}

TEST (LayerResampler, LeavesOtherContextsAndQualitiesToJuce)
{
    LayerResampler resampler;
    const auto picture = blobs();

    {
        juce::MemoryOutputStream document;
        juce::LowLevelGraphicsPostScriptRenderer printer (document, "page", 320, 240);
        juce::Graphics g (printer);
        EXPECT_FALSE (resampler.draw (g, picture, juce::AffineTransform::translation (3.5f, 2.5f)));
    }

    for (const auto quality : { juce::Graphics::lowResamplingQuality, juce::Graphics::highResamplingQuality })
    {
        auto out = background();
        const auto before = out.createCopy();
        juce::Graphics g (out);
        g.setImageResamplingQuality (quality);
        EXPECT_FALSE (resampler.draw (g, picture, juce::AffineTransform::translation (3.5f, 2.5f)));
        EXPECT_EQ (largestChannelStep (out, before), 0);
    }

    {
        auto out = background();
        const auto before = out.createCopy();
        juce::Graphics g (out);
        g.setOpacity (0.5f);
        EXPECT_FALSE (resampler.draw (g, picture, juce::AffineTransform::translation (3.5f, 2.5f)));
        EXPECT_EQ (largestChannelStep (out, before), 0);
    }
}
} // namespace
