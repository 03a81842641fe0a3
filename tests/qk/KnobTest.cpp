/*
 * Tests qk::Knob against the kit's test processor. It checks how the knob splits its bounds among
 * caption, slider and value window. It checks when the knob switches into art mode from an art
 * kit's pictures and documents. It also follows drags and host changes between the slider, the
 * parameter and the read-out. Each case builds a fresh processor, knob and art kit, and mouse
 * input is delivered through synthetic events straight to the handlers.
 */
#include "qk/Knob.h"

#include "qk/LookAndFeel.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/KitTestProcessor.h"
#include "tests/qk/ParameterLog.h"
#include "tests/qk/TestArtKit.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// The tests check the knob's state rather than what it draws, so a plain solid square is enough.
juce::Image knobPicture()
{
    return ArtPictures::makeSolid (40, 40, juce::Colours::firebrick);
}

// Dereferenced without a check; "amount" is the parameter KitTestProcessor creates.
juce::RangedAudioParameter& amountOf (KitTestProcessor& processor)
{
    return *processor.parameters.getParameter ("amount");
}

void hover (qk::Knob& knob)
{
    // The event is built in the slider's coordinates at its centre but is delivered to the knob
    // itself.
    knob.mouseEnter (SyntheticMouse::at (knob.slider, knob.slider.getLocalBounds().toFloat().getCentre()));
}

void leave (qk::Knob& knob)
{
    // A point up and to the left of the slider, outside it.
    knob.mouseExit (SyntheticMouse::at (knob.slider, { -10.0f, -10.0f }));
}

//==============================================================================
// The caption takes an 18-pixel strip (or all of a lower knob), the slider
// the rest, and the read-out sits below the slider's centre, each value
// rounded on its own.
TEST (KnobLayout, CaptionSliderAndValueWindowShareTheKnob)
{
    // label is checked only when the caption is on; window is the read-out's expected bounds.
    struct Case
    {
        const char* what;
        int width, height;
        bool caption;
        Rect label, slider, window;
    };

    // Worked case: 100 x 118 with a caption leaves the slider 100 x 100 from y 18. Its centre is
    // at y 68, and the 62-wide window (x 19, centred on 50) starts below it at y 78. Without a
    // caption the centre is at 59 and the window starts at 71, 28 high. A knob 18 or fewer pixels
    // high gives the caption everything and leaves the slider and window zero high.
    const Case cases[] = {
        { "100 x 118 with caption", 100, 118, true, { 0, 0, 100, 18 }, { 0, 18, 100, 100 }, { 19, 78, 62, 24 } },
        { "100 x 118 without caption", 100, 118, false, {}, { 0, 0, 100, 118 }, { 19, 71, 62, 28 } },
        { "exactly the caption's height", 100, 18, true, { 0, 0, 100, 18 }, { 0, 18, 100, 0 }, { 19, 18, 62, 0 } },
        { "lower than the caption", 100, 10, true, { 0, 0, 100, 10 }, { 0, 10, 100, 0 }, { 19, 10, 62, 0 } },
        { "odd sizes", 75, 61, true, { 0, 0, 75, 18 }, { 0, 18, 75, 43 }, { 14, 44, 46, 10 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KitTestProcessor processor;
        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setLabelVisible (c.caption);
        knob.setBounds (0, 0, c.width, c.height);

        if (c.caption)
        {
            // A hidden caption's bounds are left unchecked.
            EXPECT_EQ (knob.label.getBounds(), c.label);
        }

        EXPECT_EQ (knob.label.isVisible(), c.caption);
        EXPECT_EQ (knob.slider.getBounds(), c.slider);
        EXPECT_EQ (knob.valueWindow.getBounds(), c.window);
    }
}

//==============================================================================
// Art mode needs a present picture of the slider's art name; it drops the
// text box, hides the caption over panel art and allows the hover window.
// Anything less is plain mode: caption, editable text box, no window.
TEST (KnobModes, ArtModeFollowsThePresenceOfTheNamedPicture)
{
    // useKit false passes no kit at all; artName is the picture name the slider is told to use;
    // caption is whether the label shows in the end.
    struct Case
    {
        const char* what;
        std::function<void (TestArtKit&)> addArt;
        bool useKit;
        const char* artName;
        bool artMode, caption;
    };

    // The cases separate presence from usability: a picture of no bytes does not count, but one
    // that fails to decode does. A picture stored under a name other than artName does not count
    // either. With knob art present, panel art also hides the caption.
    const Case cases[] = {
        { "no kit", [] (TestArtKit&) {}, false, "knob", false, true },
        { "kit without knob art", [] (TestArtKit& a)
          { a.picture ("bezel", knobPicture()); },
          true, "knob", false, true },
        { "knob art", [] (TestArtKit& a)
          { a.picture ("knob", knobPicture()); },
          true, "knob", true, true },
        { "knob and panel art", [] (TestArtKit& a)
          { a.picture ("knob", knobPicture()).picture ("panel", knobPicture()); },
          true, "knob", true, false },
        { "art under its own name", [] (TestArtKit& a)
          { a.picture ("dial", knobPicture()); },
          true, "dial", true, true },
        { "knob art under another name", [] (TestArtKit& a)
          { a.picture ("knob", knobPicture()); },
          true, "dial", false, true },
        { "knob art of no bytes", [] (TestArtKit& a)
          { a.emptyPicture ("knob"); },
          true, "knob", false, true },
        { "knob art that does not decode is still present", [] (TestArtKit& a)
          { a.undecodablePicture ("knob"); },
          true, "knob", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;
        c.addArt (art);
        const auto& kit = art.kit();

        KitTestProcessor processor;
        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setBounds (0, 0, 100, 118);
        // setArt comes after setBounds, so switching modes must redo the layout itself, as the
        // slider's y checked below shows.
        knob.setArt (c.useKit ? &kit : nullptr, c.artName);

        EXPECT_EQ (knob.hasArt(), c.artMode);
        // The art name is stored on the slider as a look-and-feel property in every case, even
        // with no kit or no matching picture.
        EXPECT_EQ (knob.slider.getProperties()[qk::LookAndFeel::knobArtProperty].toString(), c.artName);
        // The value window receives the kit pointer as given, whether or not art mode results.
        EXPECT_EQ (knob.valueWindow.kit, c.useKit ? &kit : nullptr);
        EXPECT_EQ (knob.label.isVisible(), c.caption);
        EXPECT_EQ (knob.slider.getTextBoxPosition(), c.artMode ? juce::Slider::NoTextBox : juce::Slider::TextBoxBelow);
        EXPECT_EQ (knob.slider.getY(), c.caption ? 18 : 0);

        if (! c.artMode)
        {
            EXPECT_TRUE (knob.slider.isTextBoxEditable());
            // Plain mode's text box is editable and 72 by 18.
            EXPECT_EQ (knob.slider.getTextBoxWidth(), 72);
            EXPECT_EQ (knob.slider.getTextBoxHeight(), 18);
        }

        // Hovering shows the window only in art mode, so its visibility here confirms the mode.
        hover (knob);
        EXPECT_EQ (knob.valueWindow.isVisible(), c.artMode);
    }
}

// Leaving art mode takes the window down and gives the text box back.
TEST (KnobModes, LeavingArtModeRestoresThePlainKnob)
{
    // Starts in art mode with panel art, where the caption is hidden.
    TestArtKit art;
    art.picture ("knob", knobPicture()).picture ("panel", knobPicture());
    KitTestProcessor processor;
    qk::Knob knob (processor.parameters, "amount", "Amount");
    knob.setBounds (0, 0, 100, 118);

    knob.setArt (&art.kit(), "knob");
    hover (knob);
    ASSERT_TRUE (knob.valueWindow.isVisible());
    ASSERT_FALSE (knob.label.isVisible());

    // Naming a missing picture drops art mode while the window is showing.
    knob.setArt (&art.kit(), "missing");
    EXPECT_FALSE (knob.valueWindow.isVisible());
    EXPECT_TRUE (knob.label.isVisible());
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    // The layout is redone with the 18-pixel caption strip back in place.
    EXPECT_EQ (knob.slider.getBounds(), Rect (0, 18, 100, 100));

    hover (knob);
    EXPECT_FALSE (knob.valueWindow.isVisible());
}

// The owner's switch gates the hover window: off hides it at once and keeps
// it hidden; on only counts in art mode.
TEST (KnobModes, ValueWindowSwitchGatesHoverOnlyInArtMode)
{
    // One kit is shared by three separate knobs on the same processor.
    TestArtKit art;
    art.picture ("knob", knobPicture());
    KitTestProcessor processor;

    {
        SCOPED_TRACE ("art mode");
        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setBounds (0, 0, 100, 118);
        knob.setArt (&art.kit(), "knob");
        hover (knob);
        ASSERT_TRUE (knob.valueWindow.isVisible());

        // Switching off hides a window that is already showing, not only future hovers.
        knob.setValueWindowEnabled (false);
        EXPECT_FALSE (knob.valueWindow.isVisible());
        hover (knob);
        EXPECT_FALSE (knob.valueWindow.isVisible());

        knob.setValueWindowEnabled (true);
        hover (knob);
        EXPECT_TRUE (knob.valueWindow.isVisible());
    }
    {
        SCOPED_TRACE ("switched off before the art arrives");
        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setBounds (0, 0, 100, 118);
        // The switch set before setArt is kept, so art mode arriving later still honours it.
        knob.setValueWindowEnabled (false);
        knob.setArt (&art.kit(), "knob");
        hover (knob);
        EXPECT_FALSE (knob.valueWindow.isVisible());
    }
    {
        SCOPED_TRACE ("plain mode");
        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setBounds (0, 0, 100, 118);
        // Enabling the window in plain mode does not let a hover show it.
        knob.setValueWindowEnabled (true);
        hover (knob);
        EXPECT_FALSE (knob.valueWindow.isVisible());
    }
}

//==============================================================================
// The rotary range of knob art comes from the art documents in degrees,
// moved up by whole turns until the start is not negative; an empty or
// reversed range, or a missing key, leaves the slider's own angles.
TEST (KnobModes, RotaryRangeComesFromTheArtDocuments)
{
    // Converts the documents' degrees to radians.
    constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

    struct Case
    {
        const char* what;
        bool libraryDefaults;
        const char* document;
        bool changed;
        float start, end;
    };

    // Worked ranges: the library defaults of -150 to 150 are raised one turn to 210 to 510
    // degrees, which is 3.6652 to 8.9012 radians. A product document's 30 to 300 takes precedence
    // over those defaults. The range -400 to -300 is raised two turns (720) to 320 to 420, and a
    // start of 0 is not moved.
    const Case cases[] = {
        { "library defaults -150 to 150", true, nullptr, true, 3.6652f, 8.9012f },
        { "the product's range", true, R"({ "knob": { "startDegrees": 30, "endDegrees": 300 } })", true, 30.0f * degree, 300.0f * degree },
        { "two turns below zero", false, R"({ "knob": { "startDegrees": -400, "endDegrees": -300 } })", true, 320.0f * degree, 420.0f * degree },
        { "start at zero stays", false, R"({ "knob": { "startDegrees": 0, "endDegrees": 270 } })", true, 0.0f, 270.0f * degree },
        { "equal start and end", false, R"({ "knob": { "startDegrees": 100, "endDegrees": 100 } })", false, 0.0f, 0.0f },
        { "no end key", false, R"({ "knob": { "startDegrees": 10 } })", false, 0.0f, 0.0f },
        { "no documents", false, nullptr, false, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;
        art.picture ("knob", knobPicture());

        if (c.libraryDefaults)
            art.libraryDefaults();

        if (c.document != nullptr)
            art.document (c.document);

        KitTestProcessor processor;
        qk::Knob knob (processor.parameters, "amount", "Amount");
        // The angles read before setArt are the slider's own, and they serve as the baseline for
        // the unchanged cases.
        const auto before = knob.slider.getRotaryParameters();
        knob.setArt (&art.kit(), "knob");
        const auto after = knob.slider.getRotaryParameters();

        EXPECT_NEAR (after.startAngleRadians, c.changed ? c.start : before.startAngleRadians, 1.0e-4f);
        EXPECT_NEAR (after.endAngleRadians, c.changed ? c.end : before.endAngleRadians, 1.0e-4f);

        if (c.changed)
        {
            // stopAtEnd is checked only where a range came from the documents.
            EXPECT_TRUE (after.stopAtEnd);
        }
    }
}

// Plain mode never touches the angles, whatever the documents say.
TEST (KnobModes, PlainModeKeepsTheSlidersAngles)
{
    TestArtKit art;
    art.libraryDefaults();
    KitTestProcessor processor;
    qk::Knob knob (processor.parameters, "amount", "Amount");
    // Non-default angles and stopAtEnd false make any overwrite visible. No knob picture is added,
    // so the knob stays in plain mode despite the library defaults.
    knob.slider.setRotaryParameters (1.0f, 2.0f, false);

    knob.setArt (&art.kit(), "knob");

    const auto angles = knob.slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (angles.startAngleRadians, 1.0f);
    EXPECT_FLOAT_EQ (angles.endAngleRadians, 2.0f);
    EXPECT_FALSE (angles.stopAtEnd);
}

//==============================================================================
// A drag on the slider is one host gesture that carries every value change,
// in art and plain mode alike; only art mode shows the value on hover, and
// the read-out follows the value while it is up.
TEST (KnobGesture, DragSetsTheParameterAsOneGestureAndShowsTheValueOnlyInArtMode)
{
    // The same drag runs in both modes; only the hover read-out should differ.
    for (const bool artMode : { true, false })
    {
        SCOPED_TRACE (artMode ? "art mode" : "plain mode");
        TestArtKit art;
        art.picture ("knob", knobPicture());
        KitTestProcessor processor;
        // The log is attached to the parameter before the knob exists, so it sees every event the
        // knob causes.
        ParameterLog log (amountOf (processor));

        qk::Knob knob (processor.parameters, "amount", "Amount");
        knob.setBounds (0, 0, 100, 118);
        // Passing no kit in the plain case keeps the knob in plain mode.
        knob.setArt (artMode ? &art.kit() : nullptr, "knob");

        int announcements = 0;
        // Counts each time the window announces new text.
        knob.valueWindow.onValueTextChanged = [&]
        { ++announcements; };

        hover (knob);
        EXPECT_EQ (knob.valueWindow.isVisible(), artMode);

        // 50 pixels up of the slider's 250 for the whole range: a fifth of
        // the -2..2 range above the centre.
        const auto centre = knob.slider.getLocalBounds().toFloat().getCentre();
        SyntheticMouse::drag (knob.slider, centre, centre.translated (0.0f, -50.0f), 5);

        // Working from the comment above: the -2 to 2 range spans 4, so a fifth of it is 0.8 above
        // the default of 0.
        EXPECT_NEAR (processor.parameters.getRawParameterValue ("amount")->load(), 0.8f, 1.0e-6f);
        // Every value change must fall between a single gesture begin and its end.
        EXPECT_TRUE (log.valuesInsideOneGesture()) << log.events.size() << " events";
        EXPECT_GE (log.count ("value"), 1);

        EXPECT_EQ (knob.valueWindow.isVisible(), artMode);

        if (artMode)
        {
            EXPECT_EQ (knob.valueWindow.getText(), "+0.80");
            EXPECT_EQ (knob.valueWindow.getDescription(), "Amount: +0.80");
            EXPECT_EQ (knob.valueWindow.getTitle(), "Amount");
            // Art mode announces once more than the number of logged value changes.
            EXPECT_EQ (announcements, 1 + log.count ("value"));
        }
        else
        {
            // Plain mode, whose window never shows, announces nothing and leaves the text empty.
            EXPECT_EQ (announcements, 0);
            EXPECT_TRUE (knob.valueWindow.getText().isEmpty());
        }

        // Leaving the slider takes the window down in both modes.
        leave (knob);
        EXPECT_FALSE (knob.valueWindow.isVisible());
    }
}

// The slider follows the parameter when the host moves it, and the
// read-out follows the slider while it is shown.
TEST (KnobGesture, HostChangesReachTheSliderAndTheShownValue)
{
    TestArtKit art;
    art.picture ("knob", knobPicture());
    KitTestProcessor processor;
    qk::Knob knob (processor.parameters, "amount", "Amount");
    knob.setBounds (0, 0, 100, 118);
    knob.setArt (&art.kit(), "knob");
    hover (knob);

    // setValueNotifyingHost takes a normalised value, so -1.25 is first converted to 0.1875 on the
    // -2 to 2 range.
    amountOf (processor).setValueNotifyingHost (amountOf (processor).convertTo0to1 (-1.25f));

    EXPECT_DOUBLE_EQ (knob.slider.getValue(), -1.25);
    // The shown text comes from the parameter's text function, which writes the sign and two
    // decimals.
    EXPECT_EQ (knob.valueWindow.getText(), "-1.25");
}

} // namespace
