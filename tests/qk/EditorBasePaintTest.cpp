#include "qk/EditorBase.h"

#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/KitReference.h"
#include "tests/qk/KitTestEditor.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Rect = juce::Rectangle<int>;

const juce::Colour logoColour { 0xFFFF8800 };

juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** The bounding box of the pixels in area within tolerance of colour. */
Rect inkBounds (const juce::Image& image, juce::Colour colour, int tolerance, Rect area)
{
    Rect found;
    bool any = false;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (std::abs ((int) p.getRed() - (int) colour.getRed()) <= tolerance && std::abs ((int) p.getGreen() - (int) colour.getGreen()) <= tolerance && std::abs ((int) p.getBlue() - (int) colour.getBlue()) <= tolerance)
            {
                const Rect pixel (x, y, 1, 1);
                found = any ? found.getUnion (pixel) : pixel;
                any = true;
            }
        }
    }

    return found;
}

bool sameColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

/** The pixels of row y in [from, to) that are exactly colour. */
int runOf (const juce::Image& image, int y, int from, int to, juce::Colour colour)
{
    int count = 0;

    for (int x = from; x < to; ++x)
        if (image.getPixelAt (x, y) == colour)
            ++count;

    return count;
}

//==============================================================================
// Without panel art: the bold name on the left of a 30-unit bar, the version
// on its right ending a gap left of a visible badge, and a one-pixel rule
// under exactly the version's span. Sizes scale; the rule does not thicken.
TEST (EditorBaseTitleBar, NameVersionAndRuleFollowTheBadgeAndScale)
{
    struct Case
    {
        const char* what;
        bool logo;
        const char* document;
        int width, height;
        int left, bar, right; // rule from left to right (exclusive), at y = top + bar
        int top;
    };

    const Case cases[] = {
        { "no art", false, nullptr, 600, 400, 12, 30, 588, 0 },
        { "logo art", true, nullptr, 600, 400, 12, 30, 558, 0 },
        { "logo art at 1.5", true, nullptr, 900, 600, 18, 45, 837, 0 },
        { "no art, letterboxed below", false, nullptr, 600, 500, 12, 30, 588, 50 },
        { "a logo entry without panel art is ignored", true, R"({ "layout": { "logo": [10, 10, 40, 40] } })", 600, 400, 12, 30, 558, 0 },
        { "a content entry keeps the bar", false, R"({ "layout": { "content": [0, 0, 600, 400] } })", 600, 400, 12, 30, 588, 0 },
    };

    int nameHeightAtOne = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;

        if (c.logo)
            art.picture ("logo", ArtPictures::makeSolid (24, 24, logoColour));

        if (c.document != nullptr)
            art.document (c.document);

        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.knob->setVisible (false);
        editor.setSize (c.width, c.height);
        const auto image = render (editor);

        const int ruleY = c.top + c.bar;
        EXPECT_EQ (runOf (image, ruleY, c.left, c.right, qk::palette::outline), c.right - c.left);
        EXPECT_NE (image.getPixelAt (c.left - 1, ruleY), qk::palette::outline);
        EXPECT_NE (image.getPixelAt (c.right, ruleY), qk::palette::outline);
        EXPECT_EQ (runOf (image, ruleY + 1, 0, c.width, qk::palette::outline), 0);
        EXPECT_EQ (image.getPixelAt (c.width / 2, c.height - 1), qk::palette::background);

        // The name starts at the margin, the version ends at the rule's end.
        const Rect bar (0, c.top, c.width, c.bar);
        const auto name = inkBounds (image, qk::palette::text, 30, bar.withWidth (c.width / 2));
        const auto version = inkBounds (image, qk::palette::textDim, 30, bar.withTrimmedLeft (c.width / 2));

        ASSERT_FALSE (name.isEmpty());
        ASSERT_FALSE (version.isEmpty());
        EXPECT_GE (name.getX(), c.left);
        EXPECT_LE (name.getX(), c.left + c.bar / 6);
        EXPECT_LE (version.getRight(), c.right);
        EXPECT_GE (version.getRight(), c.right - c.bar / 6);
        EXPECT_TRUE (bar.contains (name) && bar.contains (version));

        if (c.width == 600 && c.height == 400 && ! c.logo)
            nameHeightAtOne = name.getHeight();

        // 16 design units of bold text: half as tall again at scale 1.5.
        if (c.width == 900 && nameHeightAtOne > 0)
        {
            EXPECT_NEAR ((float) name.getHeight(), 1.5f * (float) nameHeightAtOne, 2.0f);
        }
    }
}

TEST (EditorBaseTitleBar, LooksAsReferenced)
{
    struct Case
    {
        const char* name;
        bool logo;
        int width, height;
    };

    const Case cases[] = {
        { "titlebar-plain-600x400", false, 600, 400 },
        { "titlebar-logo-900x700", true, 900, 700 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestArtKit art;

        if (c.logo)
            art.picture ("logo", ArtPictures::makeImage (48, 48, [] (int x, int y)
                                                         { return std::hypot (x - 23.5, y - 23.5) < 23.0 ? logoColour : juce::Colours::transparentBlack; }));

        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.setSize (c.width, c.height);
        EXPECT_TRUE (matchesReference (render (editor), c.name));
    }
}

//==============================================================================
// Panel art replaces the title bar: the panel stretched over the canvas, the
// lettering over it, the letterbox in the background colour (no backdrop).
// A panel whose bytes do not decode is skipped and the rest still drawn.
TEST (EditorBasePanel, PanelAndLetteringFillTheCanvas)
{
    const auto panelColour = juce::Colour (0xFF205080);
    const auto letterColour = juce::Colour (0xFFE0C040);
    const auto lettering = ArtPictures::makeImage (60, 40, [&] (int x, int y)
                                                   { return x < 30 && y < 20 ? letterColour : juce::Colours::transparentBlack; });

    for (const bool decodable : { true, false })
    {
        SCOPED_TRACE (decodable ? "panel decodes" : "panel does not decode");
        TestArtKit art;

        if (decodable)
            art.picture ("panel", ArtPictures::makeSolid (60, 40, panelColour));
        else
            art.undecodablePicture ("panel");

        art.picture ("lettering", lettering);

        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.knob->setVisible (false);
        editor.setSize (1000, 400);
        const auto image = render (editor);

        const auto canvasColour = decodable ? panelColour : qk::palette::background;
        EXPECT_EQ (image.getPixelAt (199, 200), qk::palette::background);
        EXPECT_EQ (image.getPixelAt (800, 200), qk::palette::background);
        // Ten window pixels per picture pixel; samples keep clear of the
        // blended edges between them.
        EXPECT_EQ (image.getPixelAt (215, 15), letterColour);
        EXPECT_EQ (image.getPixelAt (480, 180), letterColour);
        EXPECT_EQ (image.getPixelAt (520, 220), canvasColour);
        EXPECT_EQ (image.getPixelAt (780, 380), canvasColour);

        // No title bar: no rule and no version text.
        EXPECT_EQ (runOf (image, 30, 0, 1000, qk::palette::outline), 0);
        EXPECT_TRUE (inkBounds (image, qk::palette::textDim, 4, { 0, 0, 1000, 400 }).isEmpty());
    }
}

//==============================================================================
// The backdrop tiles from the editor's corner at full strength; the vignette
// darkens the letterbox only when the window's half-diagonal exceeds the
// canvas's by more than 2 %, clear up to the canvas's half-diagonal and
// black at alpha 77 at the window's corners. A clear panel shows all of it.
TEST (EditorBaseBackdrop, TilesAndVignetteFollowTheDiagonals)
{
    const auto grey = juce::Colour (0xFF969696);
    const auto marker = juce::Colour (0xFF00C000);
    const auto tile = ArtPictures::makeImage (8, 8, [&] (int x, int y)
                                              { return x == 0 && y == 0 ? marker : grey; });
    const auto clearPanel = ArtPictures::makeSolid (60, 40, juce::Colours::transparentBlack);

    // The grey seen through black at this alpha.
    const auto darkened = [&] (double alpha)
    { return (double) grey.getRed() * (1.0 - alpha / 255.0); };

    struct Sample
    {
        int x, y;
        double alpha; // of the vignette's black at this pixel
    };

    struct Case
    {
        const char* what;
        int width, height;
        std::vector<Sample> samples;
    };

    // 1000 x 400: canvas half-diagonal 360.56, window's 538.52, clear stop
    // at 0.6695 of the way out.
    const auto alphaAt = [] (double distance)
    { return 77.0 * juce::jlimit (0.0, 1.0, (distance - 360.555) / (538.516 - 360.555)); };

    const Case cases[] = {
        { "window equals canvas", 600, 400, { { 1, 1, 0.0 }, { 1, 399, 0.0 }, { 300, 201, 0.0 } } },
        { "within 2 %", 601, 400, { { 1, 1, 0.0 }, { 1, 399, 0.0 }, { 600, 1, 0.0 } } },
        { "wide window", 1000, 400, { { 500, 201, 0.0 }, { 250, 201, alphaAt (250.0) }, { 50, 201, alphaAt (450.0) }, { 1, 1, alphaAt (std::hypot (498.5, 198.5)) }, { 1, 398, alphaAt (std::hypot (498.5, 198.5)) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;
        art.picture ("panel", clearPanel).picture ("backdrop", tile);
        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.knob->setVisible (false);
        editor.setSize (c.width, c.height);
        const auto image = render (editor);

        // The tile's marker pixel (perhaps darkened) in the window's corner.
        EXPECT_EQ (image.getPixelAt (0, 0).getRed(), 0);
        EXPECT_GT (image.getPixelAt (0, 0).getGreen(), 100);

        for (const auto& s : c.samples)
        {
            SCOPED_TRACE (juce::String (s.x) + ", " + juce::String (s.y));
            const auto pixel = image.getPixelAt (s.x, s.y);

            if (s.alpha == 0.0)
            {
                EXPECT_EQ (pixel, grey);
            }
            else
                EXPECT_NEAR ((double) pixel.getRed(), darkened (s.alpha), 3.0);
        }
    }
}

// Tiles repeat at their own size from the top-left corner of the window,
// not of the canvas.
TEST (EditorBaseBackdrop, TilesAreAnchoredAtTheWindowCorner)
{
    const auto marker = juce::Colour (0xFF00C000);
    const auto tile = ArtPictures::makeImage (8, 8, [&] (int x, int y)
                                              { return x == 0 && y == 0 ? marker : juce::Colour (0xFF969696); });

    TestArtKit art;
    art.picture ("panel", ArtPictures::makeSolid (60, 40, juce::Colours::transparentBlack)).picture ("backdrop", tile);
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());
    editor.knob->setVisible (false);
    editor.setSize (612, 404);
    const auto image = render (editor);

    for (const auto p : { juce::Point<int> (8, 0), juce::Point<int> (16, 8), juce::Point<int> (0, 400), juce::Point<int> (584, 400) })
    {
        SCOPED_TRACE (p.toString());
        EXPECT_EQ (image.getPixelAt (p.x, p.y), marker);
        EXPECT_NE (image.getPixelAt (p.x + 1, p.y), marker);
    }
}

// Only with panel art is there a backdrop; without one the letterbox keeps
// the background colour.
TEST (EditorBaseBackdrop, NeedsPanelArtAndABackdropPicture)
{
    const auto grey = juce::Colour (0xFF969696);

    struct Case
    {
        const char* what;
        bool panel, backdrop;
    };

    const Case cases[] = { { "backdrop without panel art", false, true }, { "panel art without backdrop", true, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;

        if (c.panel)
            art.picture ("panel", ArtPictures::makeSolid (60, 40, juce::Colours::transparentBlack));

        if (c.backdrop)
            art.picture ("backdrop", ArtPictures::makeSolid (8, 8, grey));

        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.setSize (1000, 400);
        const auto image = render (editor);

        EXPECT_EQ (image.getPixelAt (1, 1), qk::palette::background);
        EXPECT_EQ (image.getPixelAt (998, 1), qk::palette::background);
    }
}

TEST (EditorBaseBackdrop, LooksAsReferenced)
{
    const auto panel = ArtPictures::makeImage (120, 80, [] (int x, int y)
                                               {
                                                   const bool frame = x < 4 || y < 4 || x >= 116 || y >= 76;
                                                   return frame ? juce::Colour (0xFF6A5A48) : juce::Colour (0xFF2F3A36).brighter ((float) y / 200.0f); });
    const auto backdrop = ArtPictures::makeImage (16, 16, [] (int x, int y)
                                                  { return ((x / 8 + y / 8) % 2) == 0 ? juce::Colour (0xFF59636B) : juce::Colour (0xFF4C555C); });

    TestArtKit art;
    art.picture ("panel", panel)
        .picture ("backdrop", backdrop)
        .picture ("logo", ArtPictures::makeSolid (24, 24, logoColour))
        .picture ("knob", ArtPictures::makeImage (40, 40, [] (int x, int y)
                                                  { return std::hypot (x - 19.5, y - 19.5) < 19.0 ? juce::Colour (0xFFB03A2E) : juce::Colours::transparentBlack; }))
        .libraryDefaults();

    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());
    editor.setSize (1000, 450);
    EXPECT_TRUE (matchesReference (render (editor), "panel-backdrop-1000x450"));
}

//==============================================================================
// The badge: the logo stretched over it, shrunk to 92 % about its centre
// while pressed, under a faint white veil while hovered but not pressed;
// nothing at all without a kit or a logo.
TEST (EditorBaseBadge, PressAndHoverChangeTheDrawnLogo)
{
    struct Case
    {
        const char* what;
        bool highlighted, down;
        bool edgeCovered, veiled;
    };

    const Case cases[] = {
        { "at rest", false, false, true, false },
        { "hovered", true, false, true, true },
        { "pressed", false, true, false, false },
        { "pressed while hovered", true, true, false, false },
    };

    TestArtKit art;
    art.picture ("logo", ArtPictures::makeSolid (24, 24, logoColour));
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());
    auto& badge = editor.getLogoBadge();
    ASSERT_EQ (badge.getBounds().getWidth(), 24);

    // White at 0x14 over the logo colour.
    const auto veiled = logoColour.overlaidWith (juce::Colour (0x14FFFFFF));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto image = ArtPictures::makeCanvas (24, 24);
        {
            juce::Graphics g (image);
            badge.paintButton (g, c.highlighted, c.down);
        }

        EXPECT_TRUE (sameColour (image.getPixelAt (12, 12), c.veiled ? veiled : logoColour, 2));

        // The corner lies outside the veil's ellipse.
        if (! c.down)
        {
            EXPECT_EQ (image.getPixelAt (0, 0), logoColour);
        }

        // The inset of 0.96 pixels leaves the outer column almost bare.
        if (c.edgeCovered)
        {
            EXPECT_EQ (image.getPixelAt (0, 12).getAlpha(), 255);
        }
        else
            EXPECT_LT (image.getPixelAt (0, 12).getAlpha(), 20);

        EXPECT_EQ (image.getPixelAt (1, 12).getAlpha(), 255);
    }

    // Not focused without a window: no accent ring anywhere.
    auto image = ArtPictures::makeCanvas (24, 24);
    {
        juce::Graphics g (image);
        badge.paintButton (g, false, false);
    }
    EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::accent, 40), 0);
}

TEST (EditorBaseBadge, DrawsNothingWithoutKitOrLogo)
{
    qk::EditorBase::LogoBadge bare ("maker");
    bare.setBounds (0, 0, 24, 24);

    TestArtKit art;
    art.picture ("panel", ArtPictures::makeSolid (8, 8, juce::Colours::red));
    qk::EditorBase::LogoBadge noLogo ("maker");
    noLogo.kit = &art.kit();
    noLogo.setBounds (0, 0, 24, 24);

    for (auto* badge : { &bare, &noLogo })
    {
        auto image = ArtPictures::makeCanvas (24, 24);
        {
            juce::Graphics g (image);
            badge->paintButton (g, true, false);
        }

        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
    }
}

} // namespace
