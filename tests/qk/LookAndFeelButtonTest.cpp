/*
 * Tests how qk::LookAndFeel draws buttons and toggles. renderBackground and renderToggle build a
 * real JUCE button of a given size and state, draw it onto a fresh ArtPictures canvas and return
 * the image. The tests then probe single pixels or count colours in that image. LookArt supplies
 * art pictures and an optional document. makeStrip colours each frame distinctly, so cellIndexOf
 * tells which frame landed on a pixel. Cases cover strips with different frame counts, art that
 * cannot decode or cannot be cut, and the drawn fallback, whose fill depends only on the button's
 * state.
 */
#include "qk/LookAndFeel.h"

#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/LookArt.h"

#include <gtest/gtest.h>

namespace
{
// The three states under test: on becomes the button's toggle state, while highlighted and down go
// straight to the draw call.
struct ButtonState
{
    bool highlighted;
    bool down;
    bool on;
};

// A trace label; for example { true, false, true } gives "highlighted on".
juce::String describe (const ButtonState& s)
{
    return juce::String (s.highlighted ? "highlighted " : "") + (s.down ? "down " : "") + (s.on ? "on" : "off");
}

// Uses a new canvas for each call, so nothing from an earlier draw shows through. The 40 × 20
// default is what the pixel probes at (1, 1), (38, 18) and the corners assume.
juce::Image renderBackground (juce::LookAndFeel& look, const ButtonState& state, int width = 40, int height = 20)
{
    juce::TextButton button ("OK");
    button.setSize (width, height);
    // Sets the state without notifying listeners, since only the drawing is under test.
    button.setToggleState (state.on, juce::dontSendNotification);

    auto canvas = ArtPictures::makeCanvas (width, height);
    juce::Graphics g (canvas);
    // The colour JUCE hands over must not matter.
    look.drawButtonBackground (g, button, juce::Colours::magenta, state.highlighted, state.down);
    return canvas;
}

// The 80 × 40 default fixes the probe points and the caption band of rows 12 to 27 used below.
juce::Image renderToggle (juce::LookAndFeel& look, const ButtonState& state, const juce::String& text = "ON", int width = 80, int height = 40)
{
    juce::ToggleButton toggle (text);
    toggle.setSize (width, height);
    toggle.setToggleState (state.on, juce::dontSendNotification);

    auto canvas = ArtPictures::makeCanvas (width, height);
    juce::Graphics g (canvas);
    look.drawToggleButton (g, toggle, state.highlighted, state.down);
    return canvas;
}

//==============================================================================
// Button art: frame 0 up, 1 down or on, 2 hover when the strip has a third
// frame; drawn over the bounds less one pixel.
TEST (LookAndFeelButtons, ArtButtonPicksTheFrameForItsState)
{
    struct Case
    {
        const char* frames; // the document's frames.button, or empty for none
        int strip;          // frames in the picture
        ButtonState state;
        int frame;
    };

    // Down or on always picks frame 1, even with hover. Hover alone picks frame 2 only when the
    // strip has a third frame: with "3" or "4" it gives 2, with "2" it gives 0.
    const Case cases[] = {
        { "3", 3, { false, false, false }, 0 },
        { "3", 3, { true, false, false }, 2 },
        { "3", 3, { true, true, false }, 1 },
        { "3", 3, { false, true, false }, 1 },
        { "3", 3, { false, false, true }, 1 },
        { "3", 3, { true, false, true }, 1 },
        { "2", 2, { true, false, false }, 0 },
        { "2", 2, { false, true, false }, 1 },
        { "2", 2, { false, false, true }, 1 },
        { "", 2, { true, false, false }, 0 }, // default: two frames
        { "", 2, { false, false, true }, 1 },
        { "1", 1, { false, true, true }, 0 }, // one frame shows in every state
        { "4", 4, { true, false, false }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("frames ") + c.frames + ", " + describe (c.state));
        LookArt art;
        art.picture ("button", ArtPictures::makeStrip (10, 10, c.strip));

        // An empty frames string adds no document, so the look uses its default count of two.
        if (*c.frames != 0)
            art.document (std::string (R"({ "frames": { "button": )") + c.frames + " } }");

        const auto image = renderBackground (art.look(), c.state);

        // (1, 1) and (38, 18) lie just inside the one-pixel inset of a 40 × 20 box. The corners
        // (0, 0) and (39, 19) must stay transparent, which shows the inset is kept.
        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (1, 1)), c.frame);
        EXPECT_EQ (ArtPictures::cellIndexOf (image.getPixelAt (38, 18)), c.frame);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (39, 19).getAlpha(), 0);
    }
}

TEST (LookAndFeelButtons, DrawnButtonFillsByStateAndIgnoresTheGivenColour)
{
    struct Case
    {
        ButtonState state;
        juce::Colour fill;
    };

    // Down darkens by 0.2 whether or not the button is highlighted; hover alone brightens by 0.08.
    // On swaps the panel colour for the accent colour.
    const Case cases[] = {
        { { false, false, false }, qk::palette::panel },
        { { true, false, false }, qk::palette::panel.brighter (0.08f) },
        { { false, true, false }, qk::palette::panel.darker (0.2f) },
        { { true, true, false }, qk::palette::panel.darker (0.2f) },
        { { false, false, true }, qk::palette::accent },
        { { true, false, true }, qk::palette::accent.brighter (0.08f) },
        { { true, true, true }, qk::palette::accent.darker (0.2f) },
    };

    // Runs every case twice. The second pass uses a button picture that cannot decode, which must
    // give the same fill as having no art.
    for (bool undrawableArt : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (describe (c.state) + (undrawableArt ? ", art that does not decode" : ""));
            LookArt art;

            if (undrawableArt)
                art.undecodablePicture ("button");

            const auto image = renderBackground (art.look(), c.state);
            // The centre pixel is compared exactly, so the fill there must be solid, not a blend.
            EXPECT_EQ (image.getPixelAt (20, 10), c.fill);
            // The outline runs along the edge of the box.
            EXPECT_NE (image.getPixelAt (20, 1), c.fill);
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        }
}

//==============================================================================
// Toggle art: frame 1 when on; a light veil on hover; a caption from the
// glyph strip unless the panel art carries its own.
TEST (LookAndFeelToggles, ArtToggleShowsItsFrameAndHoverVeil)
{
    struct Case
    {
        ButtonState state;
        int frame;
        bool veil;
    };

    // The veil shows only when the toggle is highlighted and not down; on always selects frame 1.
    const Case cases[] = {
        { { false, false, false }, 0, false },
        { { false, false, true }, 1, false },
        { { true, false, false }, 0, true },
        { { true, true, true }, 1, false },
        { { false, true, false }, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.state));
        LookArt art;
        // The panel picture is present, so no caption is drawn over the probe points.
        art.picture ("toggle", ArtPictures::makeStrip (10, 10, 2)).picture ("panel", ArtPictures::makeSolid (4, 4, juce::Colours::black));

        const auto image = renderToggle (art.look(), c.state);
        const auto frameColour = ArtPictures::cellColour (c.frame);
        // The veil is the text colour at alpha 20 laid over the frame colour; the ±1 tolerance
        // allows for rounding in the blend.
        const auto expected = c.veil ? frameColour.overlaidWith (qk::palette::text.withAlpha ((juce::uint8) 20)) : frameColour;

        // Three probes, near the left, centre and right of the box, show the frame is stretched
        // over all of it.
        for (const auto& [x, y] : { std::make_pair (10, 6), std::make_pair (40, 20), std::make_pair (70, 34) })
        {
            const auto pixel = image.getPixelAt (x, y);
            EXPECT_NEAR (pixel.getRed(), expected.getRed(), 1) << x << ", " << y;
            EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 1) << x << ", " << y;
            EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 1) << x << ", " << y;
        }
    }
}

TEST (LookAndFeelToggles, ArtToggleCaptionComesFromGlyphsUnlessPanelArtIsPresent)
{
    // A 41-cell strip, 4 pixels per glyph. Its columns cycle through cells 5, 6 and 7, so any
    // glyph pixel reads as 5–7, distinct from the toggle art's cell 0.
    const auto glyphStrip = ArtPictures::makeImage (41 * 4, 8, [] (int x, int)
                                                    { return ArtPictures::cellColour (5 + (x / 4) % 3); });

    struct Case
    {
        const char* what;
        bool panel;
        bool glyphs;
    };

    const Case cases[] = {
        { "panel art: no caption", true, true },
        { "no panel art: glyph caption", false, true },
        { "no panel art, no glyphs: font caption", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LookArt art;
        art.picture ("toggle", ArtPictures::makeSolid (160, 40, ArtPictures::cellColour (0)));
        // The document's order is the library order, so each glyph of "ON" falls on a known
        // 4-pixel cell.
        art.document (R"({ "frames": { "toggle": 2 }, "glyphs": { "order": "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ" } })");

        if (c.panel)
            art.picture ("panel", ArtPictures::makeSolid (4, 4, juce::Colours::black));

        if (c.glyphs)
            art.picture ("glyphs", glyphStrip);

        const auto image = renderToggle (art.look(), { false, false, false }, "ON");

        // The caption band is the middle 40 % of the height, 2 pixels in.
        int glyphPixels = 0, otherPixels = 0;

        // Sorts every pixel: cells 5–7 count as glyph ink, and any other non-zero cell counts as
        // font-drawn caption.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
            {
                const auto cell = ArtPictures::cellIndexOf (image.getPixelAt (x, y));

                if (cell >= 5 && cell <= 7)
                {
                    ++glyphPixels;
                    // 40 % of the 40-pixel height is 16 rows, centred from row 12 up to row 27.
                    EXPECT_TRUE (y >= 12 && y < 28) << "glyph outside the band at " << x << ", " << y;
                }
                else if (cell != 0)
                {
                    ++otherPixels;
                }
            }

        // A glyph caption appears only with glyphs and no panel art; a font caption appears only
        // when both are missing.
        EXPECT_EQ (glyphPixels > 0, ! c.panel && c.glyphs);
        EXPECT_EQ (otherPixels > 0, ! c.panel && ! c.glyphs);

        if (! c.panel && c.glyphs)
            ArtPictures::savePreview (image, "toggle-art-glyph-caption");
    }
}

//==============================================================================
// The drawn toggle goes through the look's own (virtual) button background
// and writes its caption in the colour that reads on that box.
class CountingLook : public qk::LookAndFeel
{
public:
    // Counts the call and records the colour before delegating, so the picture drawn is the base
    // class's own.
    void drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour, bool highlighted, bool down) override
    {
        ++calls;
        lastColour = colour;
        qk::LookAndFeel::drawButtonBackground (g, b, colour, highlighted, down);
    }

    int calls = 0;
    // A colour no draw would pass, so the test can see it was overwritten.
    juce::Colour lastColour { 0xFF123456 };
};

TEST (LookAndFeelToggles, DrawnToggleUsesTheVirtualBackgroundAndAReadableCaption)
{
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        CountingLook look;
        const auto image = renderToggle (look, { false, false, on }, "HHHH");

        EXPECT_EQ (look.calls, 1);
        // The drawn toggle passes transparentBlack, not a button colour, so the box colour comes
        // from state alone.
        EXPECT_EQ (look.lastColour, juce::Colours::transparentBlack);
        // (3, 20) lies inside the box near its left edge, where the fill shows.
        EXPECT_EQ (image.getPixelAt (3, 20), on ? qk::palette::accent : qk::palette::panel);

        // Dark ink on the accent box when on, light ink on the panel box
        // when off.
        const auto caption = on ? qk::palette::background : qk::palette::text;
        // Counts pixels within 24 of the ink colour; more than 10 shows that the "HHHH" caption
        // was drawn in it.
        EXPECT_GT (ArtPictures::countPixelsNear (image, caption, 24), 10);

        if (on)
        {
            // When on, no light ink may appear, so the caption cannot be drawn twice in both
            // colours.
            EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::text, 24), 0);
        }

        ArtPictures::savePreview (image, on ? "toggle-drawn-on" : "toggle-drawn-off");
    }
}

TEST (LookAndFeelToggles, ToggleArtThatCannotDrawFallsBackToTheDrawnBox)
{
    LookArt art;
    // A strip 1 pixel wide per frame, claimed to hold 3 frames, cannot be cut into frames, so the
    // toggle must fall back to the drawn box.
    art.picture ("toggle", ArtPictures::makeStrip (1, 10, 2)).document (R"({ "frames": { "toggle": 3 } })");

    const auto image = renderToggle (art.look(), { false, false, true }, "HHHH");
    EXPECT_EQ (image.getPixelAt (3, 20), qk::palette::accent);
    EXPECT_GT (ArtPictures::countPixelsNear (image, qk::palette::background, 24), 10);
}
} // namespace
