#include "qk/ButtonGroup.h"

#include "qk/RadioGroupIds.h"

namespace qk
{
ButtonGroup::ButtonGroup (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& label)
{
    setTitle (label);
    setDescription (label);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const auto texts = parameter->getAllValueStrings();
    const auto radioGroup = nextRadioGroupId();
    const auto count = texts.size();

    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.add (new ArtButton (texts[i]));
        button->setButtonText (texts[i]);
        button->setTitle (texts[i]);
        button->setDescription (label + ": " + texts[i]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroup, juce::dontSendNotification);

        // The edges of a row, whatever orientation the layout later picks.
        int edges = 0;

        if (i < count - 1)
            edges |= juce::Button::ConnectedOnRight;

        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;

        button->setConnectedEdges (edges);
        button->onClick = [this, i]
        { buttonClicked (i); };
        addAndMakeVisible (button);
    }

    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [this] (float value)
        { updateToggles (value); },
        state.undoManager);
    attachment->sendInitialUpdate();
}

ButtonGroup::~ButtonGroup()
{
    // Stop listening to the parameter before the buttons it would light go.
    attachment.reset();
    buttons.clear();
}

void ButtonGroup::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void ButtonGroup::setArt (const ArtKit* kit)
{
    for (auto* button : buttons)
    {
        button->kit = kit;
        button->repaint();
    }
}

void ButtonGroup::setHelpText (const juce::String& text)
{
    juce::Component::setHelpText (text);

    for (auto* button : buttons)
        button->setHelpText (text);
}

void ButtonGroup::updateToggles (float value)
{
    const auto lit = juce::roundToInt (value);

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setToggleState (i == lit, juce::dontSendNotification);
}

void ButtonGroup::resized()
{
    const auto count = buttons.size();

    if (count == 0)
        return;

    auto area = getLocalBounds();
    const auto column = vertical || area.getHeight() > area.getWidth();

    // Each button takes its share of what is left, so the pixels the
    // divisions leave over go to the last buttons.
    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.getUnchecked (i);

        if (column)
            button->setBounds (area.removeFromTop (area.getHeight() / (count - i)));
        else
            button->setBounds (area.removeFromLeft (area.getWidth() / (count - i)));
    }
}

void ButtonGroup::buttonClicked (int index)
{
    // Turning a radio button on turns its partners off with their own
    // callbacks, and the partner that was lit may be stale (a host change
    // still on its way from the audio thread): only the button that is now
    // on speaks for the parameter. A click on the lit button sends nothing,
    // since the parameter already holds its value.
    if (attachment != nullptr && buttons.getUnchecked (index)->getToggleState())
        attachment->setValueAsCompleteGesture ((float) index);
}

} // namespace qk
