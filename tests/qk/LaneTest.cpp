#include "qk/Lane.h"

#include "qk/Lamp.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/PixelLines.h"
#include "tests/qk/RepaintCounter.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

namespace
{
constexpr float m = 10.0f;        // magnification for measuring
constexpr float tolerance = 1.5f; // image pixels at that magnification

juce::Image render (qk::Lane& lane, float magnification = 1.0f)
{
    auto canvas = ArtPictures::makeCanvas (juce::roundToInt ((float) lane.getWidth() * magnification),
                                           juce::roundToInt ((float) lane.getHeight() * magnification));
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (magnification));
    lane.paint (g);
    return canvas;
}

const juce::Colour markerColour { 0xFFFF00FF };

// The drawn box's fill (the palette is not ready for the test's own statics).
juce::Colour boxColour()
{
    return qk::palette::background.darker (0.4f);
}
} // namespace

//==============================================================================
// The bar in a 200 x 20 lane, whose track is (4.4, 4.4) by 191.2 x 11.2:
// grown from the track's left end, or from its centre when bipolar; values
// beyond 0..1 are held at its ends.
TEST (LaneDrawing, BarCoversItsPartOfTheTrack)
{
    struct Case
    {
        float value;
        bool bipolar;
        float left, right; // equal: no bar
    };

    const Case cases[] = {
        { 0.25f, false, 4.4f, 52.2f },
        { 1.0f, false, 4.4f, 195.6f },
        { 0.0f, false, 0.0f, 0.0f },
        { 1.5f, false, 4.4f, 195.6f },
        { -0.5f, false, 0.0f, 0.0f },
        { 0.3f, true, 61.76f, 100.0f },
        { 0.7f, true, 100.0f, 138.24f },
        { 0.5f, true, 0.0f, 0.0f },
        { 0.0f, true, 4.4f, 100.0f },
        { 1.0f, true, 100.0f, 195.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.bipolar ? " bipolar" : ""));
        qk::Lane lane ("Level");
        lane.setSize (200, 20);
        lane.bipolar = c.bipolar;
        lane.setValue (c.value, "");
        const auto image = render (lane, m);
        ArtPictures::savePreview (image, "lane-" + juce::String (c.value) + (c.bipolar ? "-bipolar" : ""));

        const auto bar = PixelLines::alongRow (image, 100, PixelLines::near (qk::palette::accent, 0));

        if (c.left == c.right)
        {
            EXPECT_TRUE (bar.isEmpty());
            continue;
        }

        ASSERT_FALSE (bar.isEmpty());
        EXPECT_NEAR (bar.start(), c.left * m, tolerance);
        EXPECT_NEAR (bar.end(), c.right * m, tolerance);

        const auto height = PixelLines::alongColumn (image, juce::roundToInt ((c.left + c.right) * 0.5f * m), PixelLines::near (qk::palette::accent, 0));
        EXPECT_NEAR (height.start(), 4.4f * m, tolerance);
        EXPECT_NEAR (height.end(), 15.6f * m, tolerance);
    }
}

// The bar takes the lane's colour, which an owner may change at any time.
TEST (LaneDrawing, BarIsDrawnInTheLanesColour)
{
    qk::Lane lane ("Level");
    lane.setSize (200, 20);
    lane.setValue (1.0f, "");
    lane.colour = qk::palette::good;
    const auto image = render (lane);

    EXPECT_EQ (image.getPixelAt (100, 10), qk::palette::good);
    EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accent), 0);
}

// A marker is a line 2 wide centred on its place along the track, across the
// lane's whole height; places beyond 0..1 are held at the track's ends.
TEST (LaneDrawing, MarkersCrossTheWholeLaneAtTheirPlace)
{
    struct Case
    {
        float position;
        float left; // of the 2-wide line
    };

    const Case cases[] = {
        { 0.5f, 99.0f },
        { 0.0f, 3.4f },
        { 1.0f, 194.6f },
        { 1.7f, 194.6f },
        { -3.0f, 3.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        qk::Lane lane ("Level");
        lane.setSize (200, 20);
        lane.setValue (0.75f, "");
        lane.setMarker (2, c.position, markerColour, "target");
        const auto image = render (lane, m);
        ArtPictures::savePreview (image, "lane-marker-" + juce::String (c.position));

        // Above the track (on the backing) and across the bar alike.
        for (auto row : { 20, 100 })
        {
            SCOPED_TRACE ("row " + juce::String (row));
            const auto line = PixelLines::alongRow (image, row, PixelLines::near (markerColour, 0));
            EXPECT_NEAR (line.start(), c.left * m, tolerance);
            EXPECT_NEAR (line.end(), (c.left + 2.0f) * m, tolerance);
        }

        const auto across = PixelLines::alongColumn (image, juce::roundToInt ((c.left + 1.0f) * m), PixelLines::near (markerColour, 0));
        EXPECT_EQ (across.first, 0);
        EXPECT_EQ (across.last, image.getHeight() - 1);
    }
}

// Later slots are drawn over earlier ones; hidden and cleared markers are
// not drawn at all.
TEST (LaneDrawing, MarkerSlotsDrawInOrderAndOnlyWhenShown)
{
    const juce::Colour first { 0xFF00FFFF };
    const juce::Colour second { 0xFFFFFF00 };

    qk::Lane lane ("Level");
    lane.setSize (200, 20);
    lane.setMarker (3, 0.5f, second, {});
    lane.setMarker (1, 0.5f, first, {});
    EXPECT_EQ (render (lane).getPixelAt (100, 10), second);

    lane.clearMarkers();
    const auto cleared = render (lane);
    EXPECT_EQ (ArtPictures::countPixels (cleared, first), 0);
    EXPECT_EQ (ArtPictures::countPixels (cleared, second), 0);
}

// A lane too short for its height has no track: only the backing is drawn.
TEST (LaneDrawing, LaneWithoutTrackDrawsOnlyItsBacking)
{
    qk::Lane lane ("Level");
    lane.setSize (10, 30); // 10 - 0.44 * 30 is below 0
    lane.setValue (1.0f, "full");
    lane.setMarker (0, 0.5f, markerColour, {});
    const auto image = render (lane);

    EXPECT_EQ (ArtPictures::countPixels (image, qk::palette::accent), 0);
    EXPECT_EQ (ArtPictures::countPixels (image, markerColour), 0);
    EXPECT_EQ (image.getPixelAt (5, 15), boxColour());
}

//==============================================================================
// The backing, first match wins: a bezel picture that draws, nothing where
// the panel art is the ground, otherwise the drawn box with its outline.
TEST (LaneBacking, BezelThenPanelThenDrawnBox)
{
    const juce::Colour bezel { 0xFF3366AA };
    const auto box = boxColour();

    struct Case
    {
        const char* name;
        std::function<void (TestArtKit&)> setUp; // null: no kit at all
        juce::Colour ground;                     // at (100, 2), above the track
    };

    const Case cases[] = {
        { "no kit", nullptr, box },
        { "kit without either picture", [] (TestArtKit& a)
          { a.picture ("knob", ArtPictures::makeSolid (4, 4, juce::Colours::red)); },
          box },
        { "bezel", [&] (TestArtKit& a)
          { a.picture ("bezel", ArtPictures::makeSolid (8, 4, bezel)); },
          bezel },
        { "bezel and panel", [&] (TestArtKit& a)
          { a.picture ("bezel", ArtPictures::makeSolid (8, 4, bezel)).picture ("panel", ArtPictures::makeSolid (8, 8, juce::Colours::red)); },
          bezel },
        { "panel only", [] (TestArtKit& a)
          { a.picture ("panel", ArtPictures::makeSolid (8, 8, juce::Colours::red)); },
          juce::Colour() },
        { "bezel that does not decode", [] (TestArtKit& a)
          { a.undecodablePicture ("bezel"); },
          box },
        { "bezel that does not decode, panel", [] (TestArtKit& a)
          { a.undecodablePicture ("bezel").picture ("panel", ArtPictures::makeSolid (8, 8, juce::Colours::red)); },
          juce::Colour() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestArtKit art;

        if (c.setUp != nullptr)
            c.setUp (art);

        qk::Lane lane ("Level");
        lane.setSize (200, 20);
        lane.kit = c.setUp != nullptr ? &art.kit() : nullptr;
        lane.setValue (0.5f, "");
        lane.setMarker (0, 0.75f, markerColour, {});
        const auto image = render (lane);
        ArtPictures::savePreview (image, juce::String ("lane-backing-") + c.name);

        EXPECT_EQ (image.getPixelAt (100, 2), c.ground);
        // Bar and markers come on top of any backing.
        EXPECT_EQ (image.getPixelAt (50, 10), qk::palette::accent);
        EXPECT_EQ (image.getPixelAt (147, 2), markerColour);

        // The drawn box's outline: the outline colour along the top edge.
        if (c.ground == box)
        {
            EXPECT_TRUE (PixelLines::near (qk::palette::outline, 40) (image.getPixelAt (100, 0)));
        }
    }
}

//==============================================================================
// Values are held within 0..1; a change below 0.002 without words is not
// worth a repaint; words alone change the description and always repaint.
TEST (LaneValue, SetValueLimitsIgnoresTinyChangesAndKeepsTheDescription)
{
    qk::Lane lane ("Level");
    auto& repaints = RepaintCounter::attachTo (lane);
    EXPECT_EQ (lane.getTitle(), "Level");
    EXPECT_EQ (lane.getDescription(), "") << "no description before a value comes with words";

    struct Step
    {
        float value;
        const char* text;
        float stored;
        const char* description;
        int repaints;
    };

    const Step steps[] = {
        { 0.5f, "", 0.5f, "", 1 },
        { 0.501f, "", 0.5f, "", 0 },
        { 0.4985f, "", 0.5f, "", 0 },
        { 0.501f, "half", 0.501f, "Level: half", 1 },
        { 1.5f, "", 1.0f, "Level: half", 1 },
        { 7.0f, "", 1.0f, "Level: half", 0 },
        { -2.0f, "", 0.0f, "Level: half", 1 },
        { 0.0015f, "", 0.0f, "Level: half", 0 },
        { 0.0f, "silent", 0.0f, "Level: silent", 1 },
        { 0.25f, "", 0.25f, "Level: silent", 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.value) + " \"" + step.text + "\"");
        repaints.count = 0;
        lane.setValue (step.value, step.text);

        EXPECT_FLOAT_EQ (lane.getValue(), step.stored);
        EXPECT_EQ (lane.getDescription(), step.description);
        EXPECT_EQ (repaints.count, step.repaints);
    }
}

// Slots outside 0..3 change nothing; clearing returns every slot to hidden
// with no position, colour or label.
TEST (LaneValue, MarkerSlotsOutsideTheFourAreIgnoredAndClearingResetsAll)
{
    qk::Lane lane ("Level");
    auto& repaints = RepaintCounter::attachTo (lane);

    for (auto slot : { -1, 4, 100 })
    {
        SCOPED_TRACE ("slot " + juce::String (slot));
        repaints.count = 0;
        lane.setMarker (slot, 0.5f, markerColour, "x");
        EXPECT_EQ (repaints.count, 0);

        for (int i = 0; i < qk::Lane::numMarkers; ++i)
            EXPECT_FALSE (lane.getMarker (i).visible);
    }

    for (int i = 0; i < qk::Lane::numMarkers; ++i)
        lane.setMarker (i, 0.2f * (float) i, markerColour, "m" + juce::String (i));

    EXPECT_EQ (lane.getMarker (3).label, "m3");

    repaints.count = 0;
    lane.clearMarkers();
    EXPECT_EQ (repaints.count, 1);

    for (int i = 0; i < qk::Lane::numMarkers; ++i)
    {
        SCOPED_TRACE ("slot " + juce::String (i));
        const auto& marker = lane.getMarker (i);
        EXPECT_FALSE (marker.visible);
        EXPECT_EQ (marker.position, 0.0f);
        EXPECT_EQ (marker.colour, juce::Colour (0x00000000));
        EXPECT_TRUE (marker.label.isEmpty());
    }
}

//==============================================================================
// Clicks pass through a lamp to whatever lies beneath it; a lane takes them.
TEST (LaneAndLampInput, LaneTakesClicksWhileLampLetsThemThrough)
{
    juce::Component parent;
    parent.setSize (100, 100);
    parent.setVisible (true);
    juce::Component beneath;
    parent.addAndMakeVisible (beneath);
    beneath.setBounds (0, 0, 100, 100);

    qk::Lane lane ("Level");
    parent.addAndMakeVisible (lane);
    lane.setBounds (0, 0, 100, 20);

    qk::Lamp lamp ("Power");
    parent.addAndMakeVisible (lamp);
    lamp.setBounds (0, 50, 20, 20);

    EXPECT_EQ (parent.getComponentAt (50, 10), &lane);
    EXPECT_EQ (parent.getComponentAt (10, 60), &beneath);
}

// Screen readers meet static text with the lane's title and the spoken form
// of its value, and nothing to set.
TEST (LaneAndLampInput, LanePresentsItselfAsStaticText)
{
    qk::Lane lane ("Level");
    lane.setValue (0.8f, "-2 dB");
    const auto handler = lane.createAccessibilityHandler();

    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ (handler->getTitle(), "Level");
    EXPECT_EQ (handler->getDescription(), "Level: -2 dB");
    EXPECT_EQ (handler->getValueInterface(), nullptr);
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press));
}
