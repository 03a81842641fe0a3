// The wheel dial as the user meets it: it takes the mouse only inside the
// ellipse inscribed in its bounds; a drag sets "tilt" inside one host
// gesture; a double-click or an alt-click returns it to 0 dB/oct; and it
// follows the parameter when the host moves it.

#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST (WheelDialHitTest, TakesOnlyPixelCentresInsideTheInscribedEllipse)
{
    // A 100 by 120 box gives radii 50 and 60 about the centre (50, 60). Each pixel is tested at
    // its centre (x + 0.5, y + 0.5) against the normalised ellipse dx² + dy² < 1. For example,
    // (99, 60) gives dx = 49.5 / 50 = 0.99.
    VellamorEditor::WheelDial dial;
    dial.setBounds (0, 0, 100, 120);

    const struct
    {
        int x, y;
        bool inside;
    } points[] = {
        { 50, 60, true },
        { 99, 60, true }, // dx = 0.99
        { 0, 60, true },
        { 50, 0, true },
        { 50, 119, true },
        { 0, 0, false },
        { 99, 0, false },
        { 0, 119, false },
        { 99, 119, false },
        { 86, 20, true },  // dx = 0.73, dy = -0.66: 0.97
        { 88, 20, false }, // dx = 0.77: 1.03
        { 100, 60, false },
        { 50, 120, false },
        { -1, 60, false },
    };

    for (const auto& p : points)
        EXPECT_EQ (dial.hitTest (p.x, p.y), p.inside) << p.x << ", " << p.y;

    // With a zero radius nothing may count as inside, not even the centre, so a division by zero
    // must not turn into a hit.
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 120), juce::Rectangle<int> (0, 0, 100, 0) })
    {
        dial.setBounds (size);
        EXPECT_FALSE (dial.hitTest (0, 0));
        EXPECT_FALSE (dial.hitTest (50, 60));
    }
}

TEST (WheelDialHitTest, EditorRoutesClicksOutsideTheRimPastTheDial)
{
    EditorHarness h;
    auto& editor = h.open();
    auto& dial = h.inspect().wheelDial();
    const auto bounds = dial.getBounds();
    // JUCE's getComponentAt finds nothing in an invisible component, so without this line the
    // checks for the centre would fail.
    editor.setVisible (true);

    EXPECT_EQ (editor.getComponentAt (bounds.getCentre()), &dial);
    EXPECT_NE (editor.getComponentAt (bounds.getTopLeft()), &dial);
    // getBottomRight is exclusive, so the last pixel inside the bounds is one step up and to the
    // left.
    EXPECT_NE (editor.getComponentAt (bounds.getBottomRight() - juce::Point<int> (1, 1)), &dial);
}

//==============================================================================
/** Records what the host hears of "tilt": B for a gesture's begin, C for a
    change, E for its end.
*/
class HostLog : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events += 'C'; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events += 'B'; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events += 'E'; }

    juce::String events;
};

class WheelDialMouse : public testing::Test
{
protected:
    // The fixture's members, the open editor among them, are built before SetUp, so nothing from
    // opening the editor reaches the log.
    void SetUp() override { h.processor.addListener (&log); }

    void TearDown() override { h.processor.removeListener (&log); }

    // The event and the original component are both the dial, and the event and its press share
    // one timestamp; clicks and dragged are given as they stand.
    juce::MouseEvent event (juce::Point<float> position, juce::Point<float> downPosition, int clicks, bool dragged, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &dial, &dial, now, downPosition, now, clicks, dragged);
    }

    /** Presses at the dial's centre, drags by the offsets in turn and lets go. */
    void drag (std::initializer_list<juce::Point<float>> offsets)
    {
        const auto start = dial.getLocalBounds().getCentre().toFloat();
        dial.mouseDown (event (start, start, 1, false));

        auto position = start;
        for (const auto offset : offsets)
        {
            // Each offset is measured from the press point and does not add to the one before, so
            // only the last offset decides where the drag ends.
            position = start + offset;
            dial.mouseDrag (event (position, start, 1, true));
        }

        // With no offsets, the release comes at the press point.
        dial.mouseUp (event (position, start, 1, true));
    }

    // This reads the raw value in dB/oct, not the normalised one a host sees.
    float tilt() { return h.processor.parameters.getRawParameterValue ("tilt")->load(); }

    EditorHarness h;
    VellamorEditor& editor = h.open();
    VellamorEditor::WheelDial& dial = h.inspect().wheelDial();
    HostLog log;
};

TEST_F (WheelDialMouse, DraggingUpAndDownSetsTiltInsideOneGesture)
{
    const struct
    {
        const char* what;
        std::initializer_list<juce::Point<float>> offsets;
        // The range is -2 to +2 dB/oct, so each dB is 62.5 pixels, and each drag starts from the
        // tilt the one before left. Up 50 gives 0.8; right 25 adds 0.4 to reach 1.2; down 400
        // would reach -5.2 and is clamped to -2; up 125 adds 2 to return to 0.
        float tilt; // dB/oct after the drag; 250 pixels span the whole range
    } drags[] = {
        { "up by 50", { { 0.0f, -10.0f }, { 0.0f, -30.0f }, { 0.0f, -50.0f } }, 0.8f },
        { "right counts as up", { { 25.0f, 0.0f } }, 1.2f },
        { "down past the end", { { 0.0f, 100.0f }, { 0.0f, 400.0f } }, -2.0f },
        { "back up to flat", { { 0.0f, -125.0f } }, 0.0f },
    };

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.what);
        log.events.clear();
        drag (d.offsets);

        EXPECT_NEAR (tilt(), d.tilt, 1e-4f);
        EXPECT_TRUE (log.events.startsWith ("BC")) << log.events;
        EXPECT_TRUE (log.events.endsWith ("CE")) << log.events;
        // Removing the changes leaves exactly one begin and one end, so the whole drag is a single
        // gesture.
        EXPECT_EQ (log.events.removeCharacters ("C"), "BE");
    }
}

TEST_F (WheelDialMouse, DoubleClickReturnsToFlatAsOneGesture)
{
    h.setTilt (1.3f);
    // Clearing the log drops whatever setTilt reported, so only the click's events are checked.
    log.events.clear();

    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    dial.mouseDoubleClick (event (centre, centre, 2, false));

    EXPECT_EQ (tilt(), 0.0f);
    EXPECT_EQ (log.events, "BCE");
}

TEST_F (WheelDialMouse, AltClickReturnsToFlat)
{
    h.setTilt (-0.7f);
    log.events.clear();

    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    dial.mouseDown (event (centre, centre, 1, false, altLeft));
    dial.mouseUp (event (centre, centre, 1, false, altLeft));

    EXPECT_EQ (tilt(), 0.0f);
    // The check only needs one complete gesture to appear somewhere, since the separate press and
    // release may report more.
    EXPECT_TRUE (log.events.contains ("BCE")) << log.events;
}

TEST_F (WheelDialMouse, FollowsTheHostsAutomation)
{
    h.setTilt (-1.5f);
    // Exact equality holds because -1.5 and 2.0 are exact in both float and double.
    EXPECT_EQ (dial.getValue(), -1.5);

    h.setTilt (2.0f);
    EXPECT_EQ (dial.getValue(), 2.0);
}

} // namespace
