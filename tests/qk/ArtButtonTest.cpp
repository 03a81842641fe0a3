#include "qk/ArtButton.h"

#include "qk/LookAndFeel.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

namespace
{
struct Look
{
    bool highlighted = false;
    bool down = false;
    bool on = false;
};

juce::String describe (const Look& s)
{
    return juce::String (s.highlighted ? "highlighted " : "") + (s.down ? "down " : "") + (s.on ? "on" : "off");
}

juce::Image render (qk::ArtButton& button, const Look& look)
{
    button.setToggleState (look.on, juce::dontSendNotification);
    auto canvas = ArtPictures::makeCanvas (button.getWidth(), button.getHeight());
    juce::Graphics g (canvas);
    button.paintButton (g, look.highlighted, look.down);
    return canvas;
}

// Cells of a second strip, told apart from the button's frames.
juce::Image makeCells (int first, int count, int cellWidth = 6, int height = 6)
{
    return ArtPictures::makeImage (cellWidth * count, height, [=] (int x, int)
                                   { return ArtPictures::cellColour (first + x / cellWidth); });
}

// The label area is the middle 80 % of the width and 40 % of the height.
juce::Image labelArea (const juce::Image& image)
{
    const auto w = image.getWidth();
    const auto h = image.getHeight();
    return image.getClippedImage ({ w / 10, 3 * h / 10, 8 * w / 10, 4 * h / 10 });
}
} // namespace

//==============================================================================
// Frames: 0 up, 1 pressed or on, 2 hovered, but only in a strip of three
// frames or more; the frame is limited to the strip.
TEST (ArtButtonFrames, StatePicksTheFrame)
{
    struct Case
    {
        const char* document; // the product's art document, or null
        int cells;
        Look look;
        int frame;
    };

    const Case cases[] = {
        { nullptr, 2, {}, 0 }, // the library's two "button" frames
        { nullptr, 2, { true, false, false }, 0 },
        { nullptr, 2, { false, true, false }, 1 },
        { nullptr, 2, { false, false, true }, 1 },
        { nullptr, 2, { true, false, true }, 1 },
        { R"({"frames":{"button":3}})", 3, {}, 0 },
        { R"({"frames":{"button":3}})", 3, { true, false, false }, 2 },
        { R"({"frames":{"button":3}})", 3, { true, true, false }, 1 },
        { R"({"frames":{"button":3}})", 3, { true, false, true }, 1 },
        { R"({"frames":{"button":1}})", 1, { false, true, true }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.document != nullptr ? c.document : "library frames") + ", " + describe (c.look));
        TestArtKit art;
        art.libraryDefaults().picture ("button", ArtPictures::makeStrip (6, 6, c.cells));

        if (c.document != nullptr)
            art.document (c.document);

        qk::ArtButton button ("GO");
        button.kit = &art.kit();
        button.setSize (60, 30);
        const auto image = render (button, c.look);

        // A corner lies outside the label.
        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (2, 2)), c.frame);
    }
}

//==============================================================================
// The label is a frame of the "words" strip when the button names one and
// the strip is there (the frame limited to the strip), else its text.
TEST (ArtButtonLabels, WordsFrameOrText)
{
    struct Case
    {
        const char* name;
        bool wordsStrip;
        int frame;
        int frameCount;
        int wordsCell; // the words cell that covers the button; -1 for none
    };

    const Case cases[] = {
        { "frame 1 of 3", true, 1, 3, 11 },
        { "frame 5 of 3 shows the last", true, 5, 3, 12 },
        { "frame 0 of 0 is no frame", true, 0, 0, -1 },
        { "negative frame is no frame", true, -1, 3, -1 },
        { "no strip", false, 1, 3, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestArtKit art;
        art.libraryDefaults().picture ("button", ArtPictures::makeStrip (6, 6, 2));

        if (c.wordsStrip)
            art.picture ("words", makeCells (10, 3));

        qk::ArtButton button ("GO");
        button.kit = &art.kit();
        button.setSize (60, 30);
        button.setWordsFrame (c.frame, c.frameCount);
        const auto image = render (button, {});

        const auto centre = ArtPictures::cellIndexOf (image.getPixelAt (30, 15));

        if (c.wordsCell >= 0)
        {
            EXPECT_EQ (centre, c.wordsCell);
            EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::text, 60), 0);
        }
        else
        {
            EXPECT_LT (centre, 10);
            EXPECT_GT (ArtPictures::countPixelsNear (labelArea (image), qk::palette::text, 60), 0) << "the text is drawn";
        }
    }
}

// The text comes from the glyph strip when the kit has one, in its own
// colours, whatever the button's state.
TEST (ArtButtonLabels, TextUsesTheGlyphStrip)
{
    TestArtKit art;
    art.libraryDefaults()
        .picture ("button", ArtPictures::makeStrip (6, 6, 2))
        .picture ("glyphs", makeCells (20, 2, 6, 10))
        .document (R"({"glyphs":{"order":"GO"}})");

    for (auto on : { false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        qk::ArtButton button ("GO");
        button.kit = &art.kit();
        button.setSize (100, 40);
        const auto image = render (button, { false, false, on });

        EXPECT_GT (ArtPictures::countPixels (image, ArtPictures::cellColour (20)), 0);
        EXPECT_GT (ArtPictures::countPixels (image, ArtPictures::cellColour (21)), 0);
        EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::text, 60), 0);
        EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::background, 30), 0);
    }
}

// Without glyphs the label is drawn with the font: dark on a button that is
// on, light otherwise; a press alone does not darken it, though it shows
// the pressed frame.
TEST (ArtButtonLabels, FontLabelColourFollowsTheToggleStateOnly)
{
    struct Case
    {
        Look look;
        juce::Colour ink;
        juce::Colour notInk;
    };

    const Case cases[] = {
        { {}, qk::palette::text, qk::palette::background },
        { { false, true, false }, qk::palette::text, qk::palette::background },
        { { false, false, true }, qk::palette::background, qk::palette::text },
        { { true, true, true }, qk::palette::background, qk::palette::text },
    };

    TestArtKit art;
    art.libraryDefaults().picture ("button", ArtPictures::makeStrip (6, 6, 2));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.look));
        qk::ArtButton button ("GO");
        button.kit = &art.kit();
        button.setSize (100, 40);
        const auto image = render (button, c.look);
        ArtPictures::savePreview (image, "art-button-font-" + describe (c.look).replaceCharacter (' ', '-'));

        const auto label = labelArea (image);
        EXPECT_GT (ArtPictures::countPixelsNear (label, c.ink, 40), 10);
        EXPECT_EQ (ArtPictures::countPixelsNear (label, c.notInk, 40), 0);
    }
}

// Without the button picture the look and feel draws the whole button; the
// words strip is the art's and is not used either.
TEST (ArtButtonLabels, WithoutButtonArtTheLookDraws)
{
    TestArtKit art;
    art.libraryDefaults().picture ("words", makeCells (10, 3));

    qk::LookAndFeel look;

    for (auto* kit : { static_cast<const qk::ArtKit*> (nullptr), &art.kit() })
    {
        SCOPED_TRACE (kit == nullptr ? "no kit" : "kit without a button picture");
        qk::ArtButton button ("GO");
        button.setLookAndFeel (&look);
        button.kit = kit;
        button.setSize (60, 30);
        button.setWordsFrame (1, 3);
        const auto image = render (button, {});
        button.setLookAndFeel (nullptr);

        EXPECT_EQ (image.getPixelAt (5, 15), qk::palette::panel);
        EXPECT_EQ (ArtPictures::countPixels (image, ArtPictures::cellColour (11)), 0);
        EXPECT_GT (ArtPictures::countPixelsNear (image, qk::palette::text, 60), 0);
    }
}

// A button picture that does not decode leaves the frame out, yet the
// label is still drawn, and the look does not step in.
TEST (ArtButtonLabels, LabelIsDrawnEvenWhenTheFrameIsNot)
{
    TestArtKit art;
    art.libraryDefaults().undecodablePicture ("button");

    qk::LookAndFeel look;
    qk::ArtButton button ("GO");
    button.setLookAndFeel (&look);
    button.kit = &art.kit();
    button.setSize (100, 40);
    const auto image = render (button, {});
    button.setLookAndFeel (nullptr);

    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_GT (ArtPictures::countPixelsNear (labelArea (image), qk::palette::text, 60), 10);
}
