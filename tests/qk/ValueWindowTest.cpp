#include "qk/ValueWindow.h"

#include "qk/DevReadout.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

namespace
{
/** Counts repaints of a component that has no window: JUCE tells the
    component's cached image about each one first.
*/
class RepaintTally : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}

    int count = 0;
};

juce::Image render (juce::Component& component)
{
    auto canvas = ArtPictures::makeCanvas (component.getWidth(), component.getHeight());
    juce::Graphics g (canvas);
    component.paintEntireComponent (g, true);
    return canvas;
}

bool allClear (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

int inkInRows (const juce::Image& image, juce::Colour ink, int tolerance, int firstRow, int lastRow)
{
    const auto clipped = image.getClippedImage ({ 0, firstRow, image.getWidth(), lastRow - firstRow + 1 });
    return ArtPictures::countPixelsNear (clipped, ink, tolerance);
}

//==============================================================================
// The description is "title: spoken text", or the shown text when nothing
// else is to be spoken. A call that changes neither the text nor the
// description is silent: one announcement and one repaint per real change.
TEST (ValueWindowAnnouncements, EachChangeIsAnnouncedAndRepaintedOnce)
{
    struct Step
    {
        const char* shown;
        const char* spoken;
        bool announced;
        const char* description;
    };

    const Step steps[] = {
        { "+0.50", "", true, "Gain: +0.50" },
        { "+0.50", "", false, "Gain: +0.50" },
        { "+0.50", "plus a half", true, "Gain: plus a half" },
        { "+0.50", "plus a half", false, "Gain: plus a half" },
        { "+0.50", "", true, "Gain: +0.50" },
        { "-1.00", "", true, "Gain: -1.00" },
        { "minus one", "-1.00", true, "Gain: -1.00" },
        { "", "", true, "Gain: " },
        { "", "", false, "Gain: " },
    };

    qk::ValueWindow window ("Gain");
    window.setBounds (0, 0, 60, 20);
    window.setVisible (true);
    auto* tally = new RepaintTally();
    window.setCachedComponentImage (tally);

    int announcements = 0;
    window.onValueTextChanged = [&]
    { ++announcements; };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.shown) + " / " + step.spoken);
        const int announcedBefore = announcements;
        const int repaintsBefore = tally->count;

        window.setValueText (step.shown, step.spoken);

        EXPECT_EQ (announcements - announcedBefore, step.announced ? 1 : 0);
        EXPECT_EQ (tally->count - repaintsBefore, step.announced ? 1 : 0);
        EXPECT_EQ (window.getText(), step.shown);
        EXPECT_EQ (window.getDescription(), step.description);
    }
}

TEST (ValueWindowAnnouncements, DimmingRepaintsOnlyOnChange)
{
    qk::ValueWindow window ("Gain");
    window.setBounds (0, 0, 60, 20);
    window.setVisible (true);
    auto* tally = new RepaintTally();
    window.setCachedComponentImage (tally);
    tally->count = 0;

    const bool steps[] = { false, true, true, false, false };
    const int expectedTotals[] = { 0, 1, 1, 2, 2 };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE ((int) i);
        window.setDimmed (steps[i]);
        EXPECT_EQ (tally->count, expectedTotals[i]);
    }
}

//==============================================================================
// The box behind the text: the bezel picture when it decodes, nothing over
// panel art, otherwise a drawn dark rounded box with an outline.
TEST (ValueWindowPaint, BackgroundIsBezelPanelOrDrawnBox)
{
    enum class Look
    {
        bezel,
        clear,
        box
    };

    const auto bezelColour = juce::Colour (0xFF3366AA);
    const auto panelColour = juce::Colour (0xFF00FF00);

    struct Case
    {
        const char* what;
        bool useKit;
        std::function<void (TestArtKit&)> addArt;
        Look expected;
    };

    const Case cases[] = {
        { "no kit", false, [] (TestArtKit&) {}, Look::box },
        { "empty kit", true, [] (TestArtKit&) {}, Look::box },
        { "bezel", true, [&] (TestArtKit& a)
          { a.picture ("bezel", ArtPictures::makeSolid (30, 10, bezelColour)); },
          Look::bezel },
        { "bezel over panel art", true, [&] (TestArtKit& a)
          { a.picture ("bezel", ArtPictures::makeSolid (30, 10, bezelColour)).picture ("panel", ArtPictures::makeSolid (8, 8, panelColour)); },
          Look::bezel },
        { "panel art only", true, [&] (TestArtKit& a)
          { a.picture ("panel", ArtPictures::makeSolid (8, 8, panelColour)); },
          Look::clear },
        { "undecodable bezel over panel art", true, [&] (TestArtKit& a)
          { a.undecodablePicture ("bezel").picture ("panel", ArtPictures::makeSolid (8, 8, panelColour)); },
          Look::clear },
        { "undecodable bezel alone", true, [] (TestArtKit& a)
          { a.undecodablePicture ("bezel"); },
          Look::box },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;
        c.addArt (art);

        qk::ValueWindow window ("Gain");
        window.kit = c.useKit ? &art.kit() : nullptr;
        window.setBounds (0, 0, 60, 20);

        const auto image = render (window);
        const auto inside = image.getPixelAt (3, 3);
        const auto edge = image.getPixelAt (30, 0);

        switch (c.expected)
        {
            case Look::bezel:
                EXPECT_EQ (inside, bezelColour);
                EXPECT_EQ (edge, bezelColour);
                break;
            case Look::clear:
                EXPECT_TRUE (allClear (image));
                break;
            case Look::box:
                EXPECT_EQ (inside, qk::palette::background.darker (0.4f));
                EXPECT_EQ (edge, qk::palette::outline);
                break;
        }
    }
}

// The text fills the middle line in the text colour, or the dim one.
TEST (ValueWindowPaint, TextIsDrawnInTextOrDimColour)
{
    for (const bool dimmed : { false, true })
    {
        SCOPED_TRACE (dimmed ? "dimmed" : "normal");
        qk::ValueWindow window ("Gain");
        window.setBounds (0, 0, 90, 30);
        window.setValueText ("-1.25", {});
        window.setDimmed (dimmed);

        const auto image = render (window);
        const auto ink = dimmed ? qk::palette::textDim : qk::palette::text;
        EXPECT_GT (ArtPictures::countPixelsNear (image, ink, 12), 20);

        // Anti-aliased edges of bright text pass through the dim colour, but
        // dim text never reaches the bright one.
        if (dimmed)
        {
            EXPECT_EQ (ArtPictures::countPixelsNear (image, qk::palette::text, 12), 0);
        }

        // The 62 % line (18.6 of 30 pixels) is centred: five rows above and
        // below it stay free of ink.
        EXPECT_EQ (inkInRows (image, ink, 60, 0, 4), 0);
        EXPECT_EQ (inkInRows (image, ink, 60, 25, 29), 0);
    }
}

//==============================================================================
// The developers' readout never shows itself, takes no clicks, stays out of
// the accessibility tree and paints nothing even when made visible.
TEST (DevReadout, IsInertAndInvisible)
{
    qk::DevReadout readout;
    EXPECT_FALSE (readout.isVisible());
    EXPECT_FALSE (readout.isAccessible());

    bool forSelf = true, forChildren = true;
    readout.getInterceptsMouseClicks (forSelf, forChildren);
    EXPECT_FALSE (forSelf);
    EXPECT_FALSE (forChildren);

    readout.text = "pivot 1000 Hz";
    readout.setVisible (true);
    readout.setBounds (0, 0, 40, 20);
    const auto image = render (readout);
    EXPECT_TRUE (allClear (image));
}

} // namespace
