#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Synthetic mouse input, as the main mouse source would deliver it to a
    component without a window.
*/
namespace WidgetMouse
{
/** An event at the component's centre with these modifiers. */
juce::MouseEvent eventAt (juce::Component& component, juce::ModifierKeys modifiers);

/** A press and release at the component's centre with the left button. */
void leftClick (juce::Component& component);

/** A press at the component's centre with the left or right button. */
void pressLeft (juce::Component& component);
void pressRight (juce::Component& component);
} // namespace WidgetMouse
