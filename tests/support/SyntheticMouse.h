#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Synthetic mouse input from the main mouse source, handed straight to a
    component's handlers as JUCE would deliver it, without a window.
*/
namespace SyntheticMouse
{
/** An event for component at position (its own coordinates). */
juce::MouseEvent at (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {}, bool dragged = false, juce::Point<float> downPosition = {});

/** A left press and release at the component's centre. */
void click (juce::Component& component);

/** A press with the left or right button at the component's centre, not
    released.
*/
void pressLeft (juce::Component& component);
void pressRight (juce::Component& component);

/** A left press at from, steps drag events ending at to, and the release. */
void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps);
} // namespace SyntheticMouse
