/*
 * Builds JUCE mouse events from the desktop's main mouse source and calls a component's mouseDown,
 * mouseDrag and mouseUp handlers directly. This lets a component be exercised without a window or
 * real input. at() makes each event, and the other helpers combine such events into sequences
 * aimed at the component's centre or at given points.
 */
#include "tests/support/SyntheticMouse.h"

namespace SyntheticMouse
{
namespace
{
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

juce::Point<float> centreOf (juce::Component& component)
{
    return component.getLocalBounds().toFloat().getCentre();
}

void pressAtCentre (juce::Component& component, juce::ModifierKeys button)
{
    const auto centre = centreOf (component);
    component.mouseDown (at (component, centre, button, false, centre));
}
} // namespace

juce::MouseEvent at (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers, bool dragged, juce::Point<float> downPosition)
{
    // One timestamp serves as both the event time and the mouse-down time, and the click count is
    // fixed at 1.
    const auto now = juce::Time::getCurrentTime();

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             downPosition,
                             now,
                             1,
                             dragged);
}

void click (juce::Component& component)
{
    const auto centre = centreOf (component);

    component.mouseDown (at (component, centre, leftButton, false, centre));
    // The release still carries the left button in its modifiers and is not marked as dragged.
    component.mouseUp (at (component, centre, leftButton, false, centre));
}

void pressLeft (juce::Component& component)
{
    pressAtCentre (component, leftButton);
}

void pressRight (juce::Component& component)
{
    pressAtCentre (component, rightButton);
}

void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps)
{
    component.mouseDown (at (component, from, leftButton, false, from));

    for (int i = 1; i <= steps; ++i)
    {
        // Linear steps land exactly on the end point at the last one: from (0,0) to (100,0) in 4
        // steps gives x = 25, 50, 75, 100. With 0 or fewer steps no drag events are sent, only the
        // press and the release.
        const auto position = from + (to - from) * ((float) i / (float) steps);
        component.mouseDrag (at (component, position, leftButton, true, from));
    }

    // Released with no buttons in the modifiers, marked as dragged, and with the down position
    // kept at the start point.
    component.mouseUp (at (component, to, {}, true, from));
}
} // namespace SyntheticMouse
