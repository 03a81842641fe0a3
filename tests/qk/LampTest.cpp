#include "qk/Lamp.h"

#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/PixelLines.h"
#include "tests/qk/RepaintCounter.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
juce::Image render (qk::Lamp& lamp, float magnification = 1.0f)
{
    auto canvas = ArtPictures::makeCanvas (juce::roundToInt ((float) lamp.getWidth() * magnification),
                                           juce::roundToInt ((float) lamp.getHeight() * magnification));
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (magnification));
    lamp.paint (g);
    return canvas;
}

juce::Image renderState (int width, int height, int state, const qk::ArtKit* kit = nullptr)
{
    qk::Lamp lamp ("Power");
    lamp.setSize (width, height);
    lamp.kit = kit;
    lamp.setState (state, "on");
    return render (lamp);
}

int frameShown (const juce::Image& image)
{
    return ArtPictures::cellIndexOf (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2));
}

struct Circle
{
    float x, y, diameter;
};
} // namespace

//==============================================================================
// The drawn lamp, measured at ten times its size along the lines through its
// centre: the opaque part ends at the body's edge (the outline's outer half
// lies over the glow or over nothing), the body's own colour stops half an
// outline inside it, and the ink reaches the glow's edge, or the outline's
// outer edge when the lamp is off.
TEST (LampDrawing, DiscGlowAndOutlineHaveTheirSizes)
{
    struct Case
    {
        int width, height, state;
        Circle body;
        std::optional<Circle> glow;
        float outline;
    };

    const Case cases[] = {
        { 20, 20, 0, { 2.4f, 2.4f, 15.2f }, std::nullopt, 1.2f },
        { 100, 40, 1, { 34.8f, 4.8f, 30.4f }, Circle { 29.2f, -0.8f, 41.6f }, 2.4f },
        { 10, 10, 2, { 1.2f, 1.2f, 7.6f }, Circle { -0.2f, -0.2f, 10.4f }, 1.0f }, // outline at its minimum
        { 40, 100, 3, { 4.8f, 34.8f, 30.4f }, Circle { -0.8f, 29.2f, 41.6f }, 2.4f },
    };

    constexpr float m = 10.0f;
    constexpr float tolerance = 1.5f; // image pixels, 0.15 design pixels

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + ", state " + juce::String (c.state));

        qk::Lamp lamp ("Power");
        lamp.setSize (c.width, c.height);
        lamp.setState (c.state, "on");
        const auto image = render (lamp, m);
        ArtPictures::savePreview (image, "lamp-" + juce::String (c.width) + "x" + juce::String (c.height) + "-state-" + juce::String (c.state));

        const auto colour = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
        const auto centreRow = juce::roundToInt ((c.body.y + 0.5f * c.body.diameter) * m);
        const auto centreColumn = juce::roundToInt ((c.body.x + 0.5f * c.body.diameter) * m);

        struct Line
        {
            const char* name;
            float bodyStart;
            float glowStart;
            float limit;
            std::function<PixelLines::Span (const PixelLines::PixelTest&)> measure;
        };

        const Line lines[] = {
            { "row", c.body.x, c.glow ? c.glow->x : 0.0f, (float) c.width, [&] (const PixelLines::PixelTest& t)
              { return PixelLines::alongRow (image, centreRow, t); } },
            { "column", c.body.y, c.glow ? c.glow->y : 0.0f, (float) c.height, [&] (const PixelLines::PixelTest& t)
              { return PixelLines::alongColumn (image, centreColumn, t); } },
        };

        for (const auto& line : lines)
        {
            SCOPED_TRACE (line.name);
            const auto bodyEnd = line.bodyStart + c.body.diameter;

            const auto opaque = line.measure (PixelLines::alphaAtLeast (250));
            EXPECT_NEAR (opaque.start(), line.bodyStart * m, tolerance);
            EXPECT_NEAR (opaque.end(), bodyEnd * m, tolerance);

            const auto pure = line.measure (PixelLines::near (colour, 2));
            EXPECT_NEAR (pure.start(), (line.bodyStart + 0.5f * c.outline) * m, tolerance);
            EXPECT_NEAR (pure.end(), (bodyEnd - 0.5f * c.outline) * m, tolerance);

            const auto ink = line.measure (PixelLines::alphaAtLeast (1));
            const auto inkStart = c.glow ? line.glowStart : line.bodyStart - 0.5f * c.outline;
            const auto inkEnd = c.glow ? line.glowStart + c.glow->diameter : bodyEnd + 0.5f * c.outline;
            EXPECT_NEAR (ink.start(), juce::jmax (0.0f, inkStart) * m, tolerance);
            EXPECT_NEAR (ink.end(), juce::jmin (line.limit, inkEnd) * m, tolerance);
        }
    }
}

// What the lamp's parts are painted in: the body in the state's colour, the
// glow in that colour at a quarter alpha, the outline in the background
// colour at 0.6 alpha.
TEST (LampDrawing, PartsArePaintedInTheirColours)
{
    const auto lamp = [] (int state)
    {
        qk::Lamp l ("Power");
        l.setSize (100, 40);
        l.setState (state, "on");
        return render (l, 10.0f);
    };

    // Along the centre row: glow alone at x 31, outline's outer half at 34.2.
    const auto lit = lamp (1);
    const auto glow = lit.getPixelAt (310, 200);
    EXPECT_NEAR (glow.getAlpha(), 64, 2);
    EXPECT_TRUE (PixelLines::near (qk::palette::warn, 6) (glow.withAlpha (1.0f)));
    EXPECT_TRUE (PixelLines::near (qk::palette::warn, 2) (lit.getPixelAt (500, 200)));

    const auto off = lamp (0);
    EXPECT_EQ (off.getPixelAt (310, 200).getAlpha(), 0) << "an unlit lamp does not glow";
    const auto outline = off.getPixelAt (342, 200);
    EXPECT_NEAR (outline.getAlpha(), 153, 2);
    EXPECT_TRUE (PixelLines::near (qk::palette::background, 4) (outline.withAlpha (1.0f)));
}

// Four states and no more: every value beyond 2 and every negative one
// shows as the fourth.
TEST (LampDrawing, EachStateHasItsColourAndOnlyOffHasNoGlow)
{
    struct Case
    {
        int state;
        juce::Colour colour;
        bool glows;
    };

    const Case cases[] = {
        { 0, qk::palette::outline, false },
        { 1, qk::palette::warn, true },
        { 2, qk::palette::good, true },
        { 3, qk::palette::accent, true },
        { 99, qk::palette::accent, true },
        { -1, qk::palette::accent, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("state " + juce::String (c.state));
        const auto image = renderState (20, 20, c.state);

        EXPECT_TRUE (PixelLines::near (c.colour, 2) (image.getPixelAt (10, 10)));
        // Pixel (0, 10) lies in the glow ring only (glow from -0.4, outline from 1.8).
        EXPECT_EQ (image.getPixelAt (0, 10).getAlpha() > 0, c.glows);
    }
}

//==============================================================================
// Art: the state picks a frame of the "lamp" strip, limited to the strip's
// last frame; the strip's length comes from the documents (3 by default).
TEST (LampArt, StatePicksTheFrameWithinTheStrip)
{
    struct Case
    {
        const char* document; // the product's art document, or null
        bool libraryDefaults;
        int cells;
        int state;
        int frame;
    };

    const Case cases[] = {
        { nullptr, true, 3, 0, 0 },
        { nullptr, true, 3, 1, 1 },
        { nullptr, true, 3, 2, 2 },
        { nullptr, true, 3, 3, 2 }, // the drawn lamp tells 2 and 3 apart, three frames cannot
        { nullptr, true, 3, -1, 2 },
        { nullptr, true, 3, 42, 2 },
        { nullptr, false, 3, 3, 2 }, // no documents: three frames
        { R"({"frames":{"lamp":4}})", true, 4, 3, 3 },
        { R"({"frames":{"lamp":4}})", true, 4, -5, 3 },
        { R"({"frames":{"lamp":2}})", true, 2, 2, 1 },
        { R"({"frames":{"lamp":2}})", true, 2, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.document != nullptr ? c.document : "library frames") + ", state " + juce::String (c.state));
        TestArtKit art;
        art.picture ("lamp", ArtPictures::makeStrip (6, 6, c.cells));

        if (c.libraryDefaults)
            art.libraryDefaults();

        if (c.document != nullptr)
            art.document (c.document);

        const auto image = renderState (24, 24, c.state, &art.kit());
        EXPECT_EQ (frameShown (image), c.frame);
        // The frame fills the lamp (but for the resampled edge pixels): no
        // disc is drawn over or beside it.
        EXPECT_EQ (ArtPictures::countPixels (image.getClippedImage ({ 1, 1, 22, 22 }), ArtPictures::cellColour (c.frame)), 22 * 22);
    }
}

// Without a usable lamp picture the drawn lamp takes its place.
TEST (LampArt, MissingOrBrokenArtGivesTheDrawnLamp)
{
    TestArtKit broken;
    broken.undecodablePicture ("lamp").libraryDefaults();
    TestArtKit other;
    other.picture ("knob", ArtPictures::makeStrip (6, 6, 3)).libraryDefaults();

    struct Case
    {
        const char* name;
        const qk::ArtKit* kit;
    };

    const Case cases[] = {
        { "no kit", nullptr },
        { "kit without a lamp", &other.kit() },
        { "lamp that does not decode", &broken.kit() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = renderState (20, 20, 2, c.kit);
        EXPECT_TRUE (PixelLines::near (qk::palette::good, 2) (image.getPixelAt (10, 10)));
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

//==============================================================================
// The description names the state in the owner's words ("off" when there
// are none); the lamp repaints only when the state or the description
// actually changes.
TEST (LampState, DescriptionFollowsAndRepaintsOnlyOnChange)
{
    qk::Lamp lamp ("Power");
    lamp.setSize (20, 20);
    auto& repaints = RepaintCounter::attachTo (lamp);

    EXPECT_EQ (lamp.getTitle(), "Power");
    EXPECT_EQ (lamp.getDescription(), "Power: off");

    struct Step
    {
        int state;
        const char* text;
        const char* description;
        int repaints;
    };

    const Step steps[] = {
        { 0, "", "Power: off", 0 }, // what it already shows
        { 2, "", "Power: off", 1 }, // glows green, yet said to be off: the text alone speaks
        { 2, "", "Power: off", 0 },
        { 2, "ready", "Power: ready", 1 }, // same state, new words
        { 2, "ready", "Power: ready", 0 },
        { 0, "ready", "Power: ready", 1 },
        { 0, "off", "Power: off", 1 },
        { 0, "", "Power: off", 0 }, // the empty text reads the same
        { -4, "fault", "Power: fault", 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.state) + " \"" + step.text + "\"");
        repaints.count = 0;
        lamp.setState (step.state, step.text);

        EXPECT_EQ (lamp.getState(), step.state);
        EXPECT_EQ (lamp.getDescription(), step.description);
        EXPECT_EQ (repaints.count, step.repaints);
    }
}

// A screen reader meets static text carrying the lamp's title and current
// description, with nothing to press or set.
TEST (LampState, PresentsItselfAsStaticText)
{
    qk::Lamp lamp ("Power");
    lamp.setState (1, "warming up");
    const auto handler = lamp.createAccessibilityHandler();

    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ (handler->getTitle(), "Power");
    EXPECT_EQ (handler->getDescription(), "Power: warming up");
    EXPECT_EQ (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getTextInterface(), nullptr);

    for (auto action : { juce::AccessibilityActionType::press, juce::AccessibilityActionType::toggle, juce::AccessibilityActionType::focus, juce::AccessibilityActionType::showMenu })
        EXPECT_FALSE (handler->getActions().contains (action));
}
