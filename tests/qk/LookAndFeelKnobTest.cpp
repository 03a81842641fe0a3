#include "qk/LookAndFeel.h"

#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/LookArt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const float pi = juce::MathConstants<float>::pi;
const float rangeStart = -150.0f * pi / 180.0f;
const float rangeEnd = 150.0f * pi / 180.0f;

juce::Image renderKnob (qk::LookAndFeel& look, juce::Slider& slider, int width, int height, float sliderPos, float start = rangeStart, float end = rangeEnd)
{
    auto canvas = ArtPictures::makeCanvas (width, height);
    juce::Graphics g (canvas);
    look.drawRotarySlider (g, 0, 0, width, height, sliderPos, start, end, slider);
    return canvas;
}

/** The pixel at a distance from (cx, cy) in the direction of a JUCE rotary
    angle (0 at twelve o'clock, clockwise).
*/
juce::Colour pixelAlong (const juce::Image& image, float cx, float cy, float radius, float angle)
{
    return image.getPixelAt (juce::roundToInt (cx + radius * std::sin (angle)), juce::roundToInt (cy - radius * std::cos (angle)));
}

//==============================================================================
// The drawn knob (no art): track, value arc only above the minimum, body
// and pointer; disabled knobs swap the track and arc colours.
TEST (LookAndFeelDrawnKnob, DrawsTrackValueArcBodyAndPointerInPaletteColours)
{
    struct Case
    {
        const char* what;
        bool enabled;
        float sliderPos;
        bool track, valueArc, disabledArc; // visible in their colours
    };

    const Case cases[] = {
        { "enabled at the minimum", true, 0.0f, true, false, false },
        { "enabled half way", true, 0.5f, true, true, false },
        { "enabled at the maximum: the arc covers the track", true, 1.0f, false, true, false },
        { "disabled half way", false, 0.5f, false, false, true },
        { "disabled at the minimum", false, 0.0f, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qk::LookAndFeel look;
        juce::Slider slider;
        slider.setEnabled (c.enabled);

        const auto image = renderKnob (look, slider, 120, 120, c.sliderPos);

        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accentDeep) > 0, c.track);
        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accent) > 0, c.valueArc);
        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::textDim) > 0, c.disabledArc);
        EXPECT_GT (ArtPictures::countPixels (image, qk::palette::panel), 0);
        EXPECT_GT (ArtPictures::countPixels (image, qk::palette::text), 0);

        // The margin of 6 pixels stays clear.
        EXPECT_EQ (image.getPixelAt (3, 60).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 116).getAlpha(), 0);

        if (c.sliderPos == 0.5f)
            ArtPictures::savePreview (image, c.enabled ? "knob-drawn-enabled" : "knob-drawn-disabled");
    }
}

TEST (LookAndFeelDrawnKnob, PointerAndArcFollowTheValueAngle)
{
    // 120 square: work area 108, radius 54, track 7.56 thick at radius
    // 50.22, body radius 39.64; the pointer runs from 35.6 to 17.8.
    const float cx = 60.0f, cy = 60.0f, arcRadius = 50.22f, pointerMiddle = 26.0f;

    for (float sliderPos : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (sliderPos);
        qk::LookAndFeel look;
        juce::Slider slider;
        const auto image = renderKnob (look, slider, 120, 120, sliderPos);
        const auto angle = rangeStart + sliderPos * (rangeEnd - rangeStart);

        EXPECT_EQ (pixelAlong (image, cx, cy, pointerMiddle, angle), qk::palette::text);
        EXPECT_EQ (pixelAlong (image, cx, cy, pointerMiddle, angle + pi), qk::palette::panel);

        // Just behind the value angle the arc is lit, just ahead it is track.
        if (sliderPos > 0.0f)
        {
            EXPECT_EQ (pixelAlong (image, cx, cy, arcRadius, angle - 0.2f), qk::palette::accent);
        }

        if (sliderPos < 1.0f)
        {
            EXPECT_EQ (pixelAlong (image, cx, cy, arcRadius, angle + 0.2f), qk::palette::accentDeep);
        }

        // The gap at the bottom between the ends of the range stays clear.
        EXPECT_EQ (pixelAlong (image, cx, cy, arcRadius, pi).getAlpha(), 0);
    }
}

// Small sliders draw only what fits inside the 6-pixel margin: nothing up
// to 13 pixels, then the arc; the body shows once it is more than a dot
// under its own outline (at 24 it is one).
TEST (LookAndFeelDrawnKnob, TinySlidersDrawOnlyWhatFitsInsideTheMargin)
{
    struct Case
    {
        int side;
        bool arc, body;
    };

    const Case cases[] = { { 1, false, false }, { 5, false, false }, { 12, false, false }, { 13, false, false }, { 18, true, false }, { 24, true, false }, { 40, true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.side);
        qk::LookAndFeel look;
        juce::Slider slider;
        const auto image = renderKnob (look, slider, c.side, c.side, 0.7f);

        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accent) > 0, c.arc);
        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::panel) > 0, c.body);

        int drawn = 0, outsideWorkArea = 0;
        const juce::Rectangle<int> workArea (6, 6, c.side - 12, c.side - 12);

        for (int y = 0; y < c.side; ++y)
        {
            for (int x = 0; x < c.side; ++x)
            {
                if (image.getPixelAt (x, y).getAlpha() != 0)
                {
                    ++drawn;
                    outsideWorkArea += workArea.contains (x, y) ? 0 : 1;
                }
            }
        }

        EXPECT_EQ (drawn > 0, c.arc);
        EXPECT_EQ (outsideWorkArea, 0);
    }
}

//==============================================================================
// Knob art: a film strip when the documents give "frames.<name>" above 1,
// otherwise one picture that turns. Frame cells are cellColour (index).
juce::Colour centreOf (const juce::Image& image)
{
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

TEST (LookAndFeelKnobArt, FilmStripShowsTheRoundedFrameStretchedOverTheWorkArea)
{
    struct Case
    {
        float sliderPos;
        int frame;
    };

    // Five frames: index = roundToInt (4 sliderPos), halves to even.
    const Case cases[] = { { 0.0f, 0 }, { 0.125f, 0 }, { 0.375f, 2 }, { 0.5f, 2 }, { 0.625f, 2 }, { 0.9f, 4 }, { 1.0f, 4 } };

    LookArt art;
    art.picture ("knob", ArtPictures::makeStrip (10, 10, 5)).document (R"({ "frames": { "knob": 5 } })");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sliderPos);
        juce::Slider slider;
        const auto image = renderKnob (art.look(), slider, 100, 60, c.sliderPos);

        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (7, 7)), c.frame);
        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (92, 52)), c.frame);
        EXPECT_EQ (image.getPixelAt (3, 30).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (96, 30).getAlpha(), 0);
    }
}

TEST (LookAndFeelKnobArt, SinglePictureTurnsSquareAndCentred)
{
    // Top half cell 1, bottom half cell 2.
    const auto picture = ArtPictures::makeImage (20, 20, [] (int, int y)
                                                 { return ArtPictures::cellColour (y < 10 ? 1 : 2); });

    for (const char* frames : { "", R"(, "frames": { "knob": 1 })", R"(, "frames": { "knob": 0 })", R"(, "frames": { "knob": -3 })" })
    {
        SCOPED_TRACE (frames);
        LookArt art;
        art.picture ("knob", picture).document (std::string (R"({ "x": 0)") + frames + " }");

        // 120 × 80: work area (6, 6, 108, 68), the square (26, 6, 68, 68).
        for (const auto& [sliderPos, top, bottom] : { std::make_tuple (0.0f, 1, 2), std::make_tuple (1.0f, 2, 1) })
        {
            juce::Slider slider;
            const auto image = renderKnob (art.look(), slider, 120, 80, sliderPos, 0.0f, pi);

            EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (60, 12)), top);
            EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (60, 68)), bottom);
            EXPECT_EQ (image.getPixelAt (20, 40).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (100, 40).getAlpha(), 0);
        }
    }
}

TEST (LookAndFeelKnobArt, DisabledArtLiesUnderABackgroundVeil)
{
    LookArt art;
    art.picture ("knob", ArtPictures::makeStrip (40, 40, 2)).document (R"({ "frames": { "knob": 2 } })");

    juce::Slider slider;
    slider.setEnabled (false);
    const auto image = renderKnob (art.look(), slider, 52, 52, 0.0f);
    ArtPictures::savePreview (image, "knob-art-disabled");

    const auto veiled = ArtPictures::cellColour (0).overlaidWith (qk::palette::background.withAlpha ((juce::uint8) 140));
    const auto centre = centreOf (image);

    EXPECT_NEAR (centre.getRed(), veiled.getRed(), 2);
    EXPECT_NEAR (centre.getGreen(), veiled.getGreen(), 2);
    EXPECT_NEAR (centre.getBlue(), veiled.getBlue(), 2);

    // The veil is an ellipse: the work area's corners keep the art.
    EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (7, 7)), 0);
}

// Which look draws what: the art is used only when the look has a kit and
// the slider's art name finds a present, drawable picture there.
TEST (LookAndFeelKnobArt, FallsBackToTheDrawnKnobWithoutUsableArt)
{
    struct Case
    {
        const char* what;
        bool withKit;
        const char* artName; // null: no property
        bool expectArt;
    };

    const Case cases[] = {
        { "default name finds knob", true, nullptr, true },
        { "property names another present picture", true, "dial", true },
        { "property names a missing picture", true, "missing", false },
        { "property names an undecodable picture", true, "broken", false },
        { "property names a strip too narrow for its frames", true, "narrow", false },
        { "look without kit", false, nullptr, false },
        { "look without kit, property set", false, "dial", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LookArt art;
        art.picture ("knob", ArtPictures::makeStrip (10, 10, 3))
            .picture ("dial", ArtPictures::makeStrip (10, 10, 3))
            .picture ("narrow", ArtPictures::makeStrip (1, 10, 3))
            .undecodablePicture ("broken")
            .document (R"({ "frames": { "knob": 3, "dial": 3, "narrow": 4 } })");

        auto& look = art.look();

        if (! c.withKit)
            look.kit = nullptr;

        juce::Slider slider;

        if (c.artName != nullptr)
            slider.getProperties().set (qk::LookAndFeel::knobArtProperty, c.artName);

        const auto image = renderKnob (look, slider, 60, 60, 0.0f);

        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (30, 30)) == 0, c.expectArt);
        EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accentDeep) > 0, ! c.expectArt);
    }
}
} // namespace
