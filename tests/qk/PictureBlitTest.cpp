// Pictures blended straight into the renderer's pixels come out exactly as
// JUCE's software renderer draws them: the blend of every level against
// JUCE's own pixel blend, and whole pictures, ARGB and opaque RGB, through
// clips of rectangles and anti-aliased paths, moved origins and shifts
// within JUCE's rounding. What the renderer would resample, and contexts
// that are not its own, are left to JUCE.

#include "qk/PictureBlit.h"
#include "qk/PixelBlend.h"
#include "tests/support/PixelCompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using PixelCompare::countDifferentPixels;

// Premultiplied pixels of every kind: transparent, opaque, and see-through.
std::vector<juce::uint32> pixelsOfEveryKind (int count)
{
    // A fixed seed gives the same pixels on every run, so a failing pixel index can be reproduced.
    juce::Random random (7);
    std::vector<juce::uint32> out;

    for (int i = 0; i < count; ++i)
    {
        // Every fifth pixel is fully transparent and the one after it fully opaque, e.g. i = 0
        // gets alpha 0 and i = 1 gets 255; the rest take a random alpha.
        const auto alpha = (juce::uint8) (i % 5 == 0 ? 0 : (i % 5 == 1 ? 255 : random.nextInt (256)));
        // Each colour channel is drawn from 0 to alpha, so the pixel stays a valid premultiplied
        // value that never exceeds its own alpha.
        juce::PixelARGB p ((juce::uint8) alpha, (juce::uint8) random.nextInt (alpha + 1), (juce::uint8) random.nextInt (alpha + 1), (juce::uint8) random.nextInt (alpha + 1));
        out.push_back (p.getNativeARGB());
    }

    return out;
}

TEST (PixelBlend, EveryLevelBlendsAsJuceBlends)
{
    // 4099: whole groups of four and a tail, with long transparent and
    // opaque runs.
    auto source = pixelsOfEveryKind (4099);
    // Overwrites two 200-pixel stretches with transparent and then opaque pixels, so any path that
    // treats long uniform runs specially is exercised.
    std::fill (source.begin() + 100, source.begin() + 300, 0u);
    std::fill (source.begin() + 400, source.begin() + 600, juce::PixelARGB (255, 10, 200, 30).getNativeARGB());
    const auto under = pixelsOfEveryKind (4099);

    // Level 256 is the full-strength case; levels 1 to 255 exercise every partial weight.
    for (int level = 1; level <= 256; ++level)
    {
        // A fresh copy of the backdrop for each level, so each level blends onto the same pixels.
        auto ours = under;
        qk::blendPixels (ours.data(), source.data(), (int) source.size(), level);

        for (size_t i = 0; i < source.size(); ++i)
        {
            // The packed native words are read back as JUCE pixels so JUCE's own blend computes
            // the expected value.
            auto expected = *reinterpret_cast<const juce::PixelARGB*> (&under[i]);
            const auto s = *reinterpret_cast<const juce::PixelARGB*> (&source[i]);

            // At 256 JUCE's unweighted blend is the reference; below it, JUCE's blend with the
            // level as extra alpha.
            if (level == 256)
                expected.blend (s);
            else
                expected.blend (s, (juce::uint32) level);

            ASSERT_EQ (ours[i], expected.getNativeARGB()) << "level " << level << ", pixel " << i;
        }
    }
}

TEST (PixelBlend, OpaquePixelsCopyAsJuceSetsThem)
{
    juce::Random random (3);
    // 37 packed three-byte RGB pixels of random colour.
    std::vector<juce::uint8> rgb (3 * 37);

    for (auto& byte : rgb)
        byte = (juce::uint8) random.nextInt (256);

    // Counts from 0, so an empty copy is checked too.
    for (int count = 0; count <= 37; ++count)
    {
        std::vector<juce::uint32> out ((size_t) count + 1, 0x12345678u);
        qk::copyOpaquePixels (out.data(), rgb.data(), count);

        for (int i = 0; i < count; ++i)
        {
            juce::PixelARGB expected;
            // Three packed bytes read as a JUCE RGB pixel; set gives the opaque ARGB value
            // expected.
            expected.set (*reinterpret_cast<const juce::PixelRGB*> (rgb.data() + 3 * i));
            ASSERT_EQ (out[(size_t) i], expected.getNativeARGB()) << count << " pixels, pixel " << i;
        }

        EXPECT_EQ (out[(size_t) count], 0x12345678u) << "nothing past the last of " << count;
    }
}

// A 97 by 61 picture, cleared first, with a gradient ellipse whose far colour is 60% opaque and a
// rectangle at 80%, so an ARGB picture holds transparent, partly transparent and opaque pixels.
juce::Image picture (juce::Image::PixelFormat format)
{
    juce::Image out (format, 97, 61, true);
    juce::Graphics g (out);
    g.setGradientFill (juce::ColourGradient (juce::Colours::gold, 0.0f, 0.0f, juce::Colours::navy.withAlpha (0.6f), 97.0f, 61.0f, false));
    g.fillEllipse (2.0f, 3.0f, 90.0f, 55.0f);
    g.setColour (juce::Colours::crimson.withAlpha (0.8f));
    g.fillRect (60, 0, 37, 20);
    return out;
}

// A 200 by 150 checkerboard, one colour partly transparent, so the result of a blend differs from
// square to square.
juce::Image background()
{
    juce::Image out (juce::Image::ARGB, 200, 150, true);
    juce::Graphics g (out);
    g.fillCheckerBoard (out.getBounds().toFloat(), 9.0f, 6.0f, juce::Colours::darkgreen.withAlpha (0.7f), juce::Colours::lightgrey);
    return out;
}

TEST (PictureBlit, ShiftedPicturesComeOutAsJuceDrawsThem)
{
    const struct
    {
        const char* what;
        std::function<void (juce::Graphics&)> clip;
    } clips[] = {
        { "no clip", [] (juce::Graphics&) {} },
        { "rectangles", [] (juce::Graphics& g)
          {
              juce::RectangleList<int> areas;
              areas.add ({ 0, 0, 200, 40 });
              areas.add ({ 30, 40, 90, 70 });
              g.reduceClipRegion (areas);
          } },
        { "an anti-aliased ellipse", [] (juce::Graphics& g)
          {
              juce::Path ellipse;
              ellipse.addEllipse (20.3f, 10.6f, 150.0f, 110.0f);
              g.reduceClipRegion (ellipse);
          } },
        { "a moved origin", [] (juce::Graphics& g)
          { g.setOrigin ({ 13, -9 }); } },
    };

    // 110 by -15 moves the 97-wide picture to x 110 to 207, past the 200-pixel edge, and 15 rows
    // above the top; 0.1 and 0.05 are both under an eighth.
    const struct
    {
        const char* what;
        juce::AffineTransform transform;
    } shifts[] = {
        { "whole pixels", juce::AffineTransform::translation (40.0f, 30.0f) },
        { "within an eighth of whole pixels", juce::AffineTransform::translation (40.1f, 30.05f) },
        { "partly off the picture", juce::AffineTransform::translation (110.0f, -15.0f) },
    };

    // Two formats, four clips and three shifts give 24 combinations, each named in the trace.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
        for (const auto& clip : clips)
            for (const auto& shift : shifts)
            {
                SCOPED_TRACE (juce::String (format == juce::Image::RGB ? "RGB, " : "ARGB, ") + clip.what + ", " + shift.what);
                const auto p = picture (format);
                const auto untouched = background();
                auto byJuce = untouched.createCopy();
                auto byBlit = untouched.createCopy();

                {
                    juce::Graphics g (byJuce);
                    clip.clip (g);
                    g.drawImageTransformed (p, shift.transform);
                }

                {
                    juce::Graphics g (byBlit);
                    clip.clip (g);
                    const qk::SoftwareCanvas canvas (g);
                    ASSERT_TRUE (canvas.isValid());
                    // The shift is in context coordinates; followedBy carries it into pixel
                    // coordinates, which takes in an origin moved by the clip.
                    EXPECT_TRUE (qk::blitShiftedPicture (canvas, p, shift.transform.followedBy (canvas.contextToPixels())));
                }

                // Without this check, a drawing where neither path drew anything would also pass
                // the comparison below.
                EXPECT_GT (countDifferentPixels (byJuce, untouched), 300); // the picture is there
                EXPECT_EQ (countDifferentPixels (byBlit, byJuce), 0);
            }
}

TEST (PictureBlit, WhatJuceWouldResampleIsLeftToJuce)
{
    const auto p = picture (juce::Image::ARGB);
    auto out = background();
    const auto before = out.createCopy();
    juce::Graphics g (out);
    const qk::SoftwareCanvas canvas (g);

    // 0.3 is more than an eighth from a whole pixel, and the rotation and the scale are not shifts
    // at all; each must be refused.
    for (const auto& t : { juce::AffineTransform::translation (40.3f, 30.0f), juce::AffineTransform::rotation (0.01f), juce::AffineTransform::scale (1.01f) })
        EXPECT_FALSE (qk::blitShiftedPicture (canvas, p, t));

    // Refused transforms leave the pixels as they were.
    EXPECT_EQ (countDifferentPixels (out, before), 0);

    // At the lowest quality JUCE copies any shift, to the nearest pixel.
    auto byJuce = background();
    {
        juce::Graphics low (byJuce);
        low.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        low.drawImageTransformed (p, juce::AffineTransform::translation (40.6f, 30.3f));
    }
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        const qk::SoftwareCanvas lowCanvas (g);
        EXPECT_TRUE (qk::blitShiftedPicture (lowCanvas, p, juce::AffineTransform::translation (40.6f, 30.3f)));
    }
    EXPECT_EQ (countDifferentPixels (out, byJuce), 0);
}

TEST (PictureBlit, DrawPictureMatchesJuceEverywhere)
{
    // Shifted, resampled, half transparent, and through a printer's context:
    // drawPicture draws each as JUCE does.
    const auto p = picture (juce::Image::RGB);

    // One plain shift and one rotated placement, each at full and half opacity.
    for (const auto& t : { juce::AffineTransform::translation (12.0f, 7.0f), juce::AffineTransform::rotation (0.2f).translated (50.0f, 10.0f) })
        for (const auto opacity : { 1.0f, 0.5f })
        {
            auto byJuce = background();
            auto byUs = background();

            // Both images get the same Graphics setup, so only the drawing call differs between
            // them.
            for (auto* target : { &byJuce, &byUs })
            {
                juce::Graphics g (*target);
                g.setOpacity (opacity);

                if (target == &byJuce)
                    g.drawImageTransformed (p, t);
                else
                    qk::drawPicture (g, p, t);
            }

            EXPECT_EQ (countDifferentPixels (byUs, byJuce), 0);
        }

    juce::MemoryOutputStream document;
    // A PostScript renderer is a graphics context without software pixels, so the canvas made from
    // it is invalid.
    juce::LowLevelGraphicsPostScriptRenderer printer (document, "page", 200, 150);
    juce::Graphics g (printer);
    EXPECT_FALSE (qk::SoftwareCanvas (g).isValid());
    qk::drawPicture (g, p, juce::AffineTransform::translation (12.0f, 7.0f));
    // drawPicture still drew through that context, since the document received output.
    EXPECT_GT (document.getDataSize(), 0u);
}
} // namespace
