/*
 * Builds left-button mouse events aimed at one component and calls its handlers directly, so a
 * test can click or drag without a window or an event loop. at makes a single event. click and
 * drag send a press, then any drag steps, then a release, in that order. Every event in one
 * gesture carries the press point as its down position.
 */
#include "tests/qk/KitMouse.h"

namespace KitMouse
{
// The event component and the originator are both the given component, so positions are read as
// that component's local coordinates; the click count is always 1.
juce::MouseEvent at (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers, bool dragged, juce::Point<float> downPosition)
{
    // One timestamp serves as both the event time and the press time.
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
    const auto centre = component.getLocalBounds().toFloat().getCentre();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    // Press and release share the centre point, so no movement lies between them.
    component.mouseDown (at (component, centre, left, false, centre));
    component.mouseUp (at (component, centre, left, false, centre));
}

void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps)
{
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    component.mouseDown (at (component, from, left, false, from));

    for (int i = 1; i <= steps; ++i)
    {
        // Step i lies i/steps of the way along the line: with steps 5 the positions fall at 20%,
        // 40% and so on up to 100%, so the last drag lands exactly on to. With steps of 0 or less
        // no drag events are sent.
        const auto position = from + (to - from) * ((float) i / (float) steps);
        component.mouseDrag (at (component, position, left, true, from));
    }

    // The release carries no button modifiers because the button is up; dragged stays true and the
    // down position stays at from.
    component.mouseUp (at (component, to, {}, true, from));
}
} // namespace KitMouse
