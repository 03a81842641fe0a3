#pragma once

#include "qk/ArtButton.h"
#include "qk/ArtKit.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qk
{
/** A row or column of art buttons that act as radio buttons for one
    discrete parameter of a tree state: one button per value text, button i
    standing for the value i in the parameter's own range.

    The lit button follows the parameter, also under host automation, without
    writing anything back; a click on an unlit button sets the parameter as
    one complete gesture with host notification and its own undo
    transaction. Message thread only; parameter changes from other threads
    reach the buttons through the attachment's asynchronous update.
*/
class ButtonGroup : public juce::Component
{
public:
    /** Finds parameterId in the tree state, which must outlive the group. A
        parameter the tree state lacks gives an empty group; one that is not
        discrete gives a group without buttons.
    */
    ButtonGroup (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& label);
    ~ButtonGroup() override;

    /** true forces a column; otherwise the group is a column only when it is
        taller than wide. Lays the buttons out again at once.
    */
    void setVertical (bool shouldBeVertical);

    /** Points every button at the kit (not owned, may be null) and repaints
        them; the group itself keeps no copy.
    */
    void setArt (const ArtKit* kit);

    /** Sets the help text of the group and of every button. */
    void setHelpText (const juce::String& text);

    /** Lights the button of a value in the parameter's own range (rounded
        to the nearest index) and turns every other one off, without any
        notification; a value without a button turns them all off.
    */
    void updateToggles (float value);

    void resized() override;

    int getNumButtons() const noexcept { return buttons.size(); }

    /** Button i, or null when there is none. */
    ArtButton* getButton (int index) const noexcept { return buttons[index]; }

    /** The parameter the group stands for; null when the tree state lacks it. */
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

private:
    void buttonClicked (int index);

    juce::RangedAudioParameter* parameter = nullptr;
    juce::OwnedArray<ArtButton> buttons;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonGroup)
};

} // namespace qk
