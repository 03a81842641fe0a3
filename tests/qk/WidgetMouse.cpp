/*
 * Builds mouse events at a component's centre from the desktop's main mouse source. It calls the
 * component's own mouse handlers directly, so no window or peer is needed.
 */
#include "tests/qk/WidgetMouse.h"

namespace WidgetMouse
{
juce::MouseEvent eventAt (juce::Component& component, juce::ModifierKeys modifiers)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The component is both event target and originator; the mouse-down position equals the
    // position, both times are now, with one click and no drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             centre,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             centre,
                             now,
                             1,
                             false);
}

void leftClick (juce::Component& component)
{
    // The press carries the left-button modifier that handlers check.
    const auto down = eventAt (component, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    component.mouseDown (down);
    // The release carries no button modifiers.
    component.mouseUp (eventAt (component, juce::ModifierKeys()));
}

void pressLeft (juce::Component& component)
{
    // Only mouseDown is called, so the component sees a press with no release.
    component.mouseDown (eventAt (component, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
}

void pressRight (juce::Component& component)
{
    component.mouseDown (eventAt (component, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
}
} // namespace WidgetMouse
