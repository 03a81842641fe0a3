#pragma once

#include <juce_graphics/juce_graphics.h>

/** The kit's colours. Set at static initialisation, before any editor
    exists, and never changed; every thread may read them.
*/
namespace qk::palette
{
/** Darkest surface: window fill, text on accent-filled buttons and
    highlighted menu rows, the veil over disabled knob art. */
extern const juce::Colour background;

/** Raised surface: buttons, combo boxes, menus, the drawn knob's body. */
extern const juce::Colour panel;

/** Outlines and rules; the track of a disabled drawn knob. */
extern const juce::Colour outline;

/** Primary text, slider thumb, the drawn knob's pointer. */
extern const juce::Colour text;

/** Secondary text; the value arc of a disabled drawn knob. */
extern const juce::Colour textDim;

/** Value arc, buttons that are on, ticks, highlighted menu rows. */
extern const juce::Colour accent;

/** The drawn knob's track and the rotary outline colour. */
extern const juce::Colour accentDeep;

/** Green state colour. */
extern const juce::Colour good;

/** Amber state colour. */
extern const juce::Colour warn;

} // namespace qk::palette
