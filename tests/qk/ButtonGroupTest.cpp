#include "qk/ButtonGroup.h"

#include "qk/LookAndFeel.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/ParameterEvents.h"
#include "tests/qk/TestArtKit.h"
#include "tests/qk/WidgetTestProcessor.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Events = std::vector<std::string>;

// The index of the one lit button; -1 for none, -2 for more than one.
int litButton (const qk::ButtonGroup& group)
{
    int lit = -1;

    for (int i = 0; i < group.getNumButtons(); ++i)
        if (group.getButton (i)->getToggleState())
            lit = lit == -1 ? i : -2;

    return lit;
}

int choiceIndex (const juce::RangedAudioParameter& parameter)
{
    return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
}

void setAsHost (juce::RangedAudioParameter& parameter, int index)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
}

// Runs the message loop until the condition holds or two seconds pass.
bool dispatchUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 200 && ! condition(); ++i)
        MessageLoop::runFor (10);

    return condition();
}
} // namespace

//==============================================================================
// Each button takes what is left divided by the buttons left, so the spare
// pixels go to the last ones. A column when forced or when taller than
// wide; setVertical lays out again at once.
TEST (ButtonGroupLayout, ButtonsShareTheGroupAlongARowOrColumn)
{
    struct Case
    {
        const char* parameter;
        int width, height;
        bool vertical;
        std::vector<juce::Rectangle<int>> bounds;
    };

    const Case cases[] = {
        { "shape", 100, 20, false, { { 0, 0, 33, 20 }, { 33, 0, 33, 20 }, { 66, 0, 34, 20 } } },
        { "shape", 20, 100, false, { { 0, 0, 20, 33 }, { 0, 33, 20, 33 }, { 0, 66, 20, 34 } } },
        { "shape", 50, 50, false, { { 0, 0, 16, 50 }, { 16, 0, 17, 50 }, { 33, 0, 17, 50 } } },
        { "shape", 50, 50, true, { { 0, 0, 50, 16 }, { 0, 16, 50, 17 }, { 0, 33, 50, 17 } } },
        { "shape", 100, 20, true, { { 0, 0, 100, 6 }, { 0, 6, 100, 7 }, { 0, 13, 100, 7 } } },
        { "mode", 10, 5, false, { { 0, 0, 2, 5 }, { 2, 0, 2, 5 }, { 4, 0, 3, 5 }, { 7, 0, 3, 5 } } },
        { "mode", 2, 1, false, { { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 0, 1, 1 }, { 1, 0, 1, 1 } } },
    };

    WidgetTestProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " " + juce::String (c.width) + " x " + juce::String (c.height) + (c.vertical ? " vertical" : ""));
        qk::ButtonGroup group (processor.parameters, c.parameter, "Group");
        group.setSize (c.width, c.height);
        group.setVertical (c.vertical);

        ASSERT_EQ (group.getNumButtons(), (int) c.bounds.size());

        for (int i = 0; i < group.getNumButtons(); ++i)
            EXPECT_EQ (group.getButton (i)->getBounds(), c.bounds[(size_t) i]) << "button " << i;
    }
}

// Taking the forced column back makes a wide group a row again.
TEST (ButtonGroupLayout, UnforcingTheColumnRestoresTheRow)
{
    WidgetTestProcessor processor;
    qk::ButtonGroup group (processor.parameters, "shape", "Shape");
    group.setSize (90, 30);
    group.setVertical (true);
    group.setVertical (false);

    EXPECT_EQ (group.getButton (2)->getBounds(), juce::Rectangle<int> (60, 0, 30, 30));
}

//==============================================================================
// One radio button per choice, in order, each announced with the group's
// label; joined on their inner left and right edges; the button of the
// parameter's value is lit from the start.
TEST (ButtonGroupBuild, OneJoinedRadioButtonPerChoice)
{
    WidgetTestProcessor processor;
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");

    EXPECT_EQ (group.getTitle(), "Mode");
    EXPECT_EQ (group.getDescription(), "Mode");
    EXPECT_TRUE (group.isFocusContainer());
    EXPECT_FALSE (group.isKeyboardFocusContainer());

    struct Expected
    {
        const char* text;
        int edges;
    };

    const Expected expected[] = {
        { "Off", juce::Button::ConnectedOnRight },
        { "Low", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Mid", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "High", juce::Button::ConnectedOnLeft },
    };

    ASSERT_EQ (group.getNumButtons(), 4);
    const auto radioGroup = group.getButton (0)->getRadioGroupId();
    EXPECT_NE (radioGroup, 0);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (expected[i].text);
        const auto* button = group.getButton (i);

        EXPECT_EQ (button->getButtonText(), expected[i].text);
        EXPECT_EQ (button->getTitle(), expected[i].text);
        EXPECT_EQ (button->getDescription(), juce::String ("Mode: ") + expected[i].text);
        EXPECT_EQ (button->getConnectedEdgeFlags(), expected[i].edges);
        EXPECT_EQ (button->getRadioGroupId(), radioGroup);
        EXPECT_TRUE (button->getClickingTogglesState());
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getParentComponent(), &group);
    }

    EXPECT_EQ (litButton (group), 2) << "Mid, the parameter's value";
}

// A parameter the tree state lacks gives an empty group; so does one that
// is not discrete, since it has no value texts. Neither minds being laid out.
TEST (ButtonGroupBuild, MissingOrContinuousParameterGivesNoButtons)
{
    WidgetTestProcessor processor;

    for (const auto* id : { "nothing", "gain" })
    {
        SCOPED_TRACE (id);
        qk::ButtonGroup group (processor.parameters, id, "Label");
        group.setBounds (0, 0, 100, 20);
        group.setVertical (true);
        group.updateToggles (0.0f);

        EXPECT_EQ (group.getNumButtons(), 0);
        EXPECT_EQ (group.getNumChildComponents(), 0);
        EXPECT_EQ (group.getTitle(), "Label");
        EXPECT_EQ (group.getParameter() != nullptr, juce::String (id) == "gain");
    }
}

//==============================================================================
// A click on an unlit button sets the parameter to its index as one whole
// gesture, notifying the host, in a fresh undo transaction that undoes the
// click alone; the lit button moves with it.
TEST (ButtonGroupClicks, ClickOnAnUnlitButtonIsOneUndoableGesture)
{
    WidgetTestProcessor processor;
    auto& parameter = *processor.parameters.getParameter ("mode");
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    group.setSize (200, 20);

    // An earlier edit, still open in the current transaction.
    processor.parameters.state.setProperty ("earlierEdit", 1, &processor.undoManager);
    ASSERT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 1);

    ParameterEvents events (parameter);
    SyntheticMouse::click (*group.getButton (1));

    EXPECT_EQ (events.take(), (Events { "begin", "value 1", "end" }));
    EXPECT_EQ (choiceIndex (parameter), 1);
    EXPECT_EQ (litButton (group), 1);
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0) << "a new transaction was begun";

    // The tree state records the change in that transaction when it flushes.
    processor.parameters.copyState();
    ASSERT_TRUE (processor.undoManager.undo());

    EXPECT_EQ (choiceIndex (parameter), 2);
    EXPECT_EQ (litButton (group), 2);
    EXPECT_TRUE (processor.parameters.state.hasProperty ("earlierEdit")) << "the earlier edit is not undone with the click";
}

// Clicking the button that is already lit keeps it lit and sends nothing:
// no gesture, no change, no undo transaction.
TEST (ButtonGroupClicks, ClickOnTheLitButtonChangesNothing)
{
    WidgetTestProcessor processor;
    auto& parameter = *processor.parameters.getParameter ("mode");
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    group.setSize (200, 20);

    processor.parameters.state.setProperty ("earlierEdit", 1, &processor.undoManager);
    ParameterEvents events (parameter);
    SyntheticMouse::click (*group.getButton (2));

    EXPECT_TRUE (events.take().empty());
    EXPECT_EQ (litButton (group), 2);
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 1);
}

// Successive clicks each make their own gesture, and the radio partners the
// click turns off send nothing of their own.
TEST (ButtonGroupClicks, EachClickIsItsOwnGesture)
{
    WidgetTestProcessor processor;
    auto& parameter = *processor.parameters.getParameter ("mode");
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    group.setSize (200, 20);
    ParameterEvents events (parameter);

    for (auto index : { 0, 3, 1 })
    {
        SCOPED_TRACE (index);
        SyntheticMouse::click (*group.getButton (index));
        EXPECT_EQ (events.take(), (Events { "begin", "value " + std::to_string (index), "end" }));
        EXPECT_EQ (litButton (group), index);
    }
}

// A click that lands while a host change from the audio thread is still on
// its way to the buttons: the lit button the click turns off is stale, and
// must not set its own value on the way out. One gesture, for the click.
TEST (ButtonGroupClicks, ClickDuringPendingHostChangeMakesOneGesture)
{
    WidgetTestProcessor processor;
    auto& parameter = *processor.parameters.getParameter ("mode");
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    group.setSize (200, 20);
    ParameterEvents events (parameter);

    std::thread ([&]
                 { setAsHost (parameter, 0); })
        .join();
    ASSERT_EQ (litButton (group), 2) << "the host's change has not reached the buttons yet";

    SyntheticMouse::click (*group.getButton (1));
    MessageLoop::runFor (20);

    EXPECT_EQ (events.take(), (Events { "value 0", "begin", "value 1", "end" }));
    EXPECT_EQ (choiceIndex (parameter), 1);
    EXPECT_EQ (litButton (group), 1);
}

//==============================================================================
// A host that moves the parameter, on the message thread or on its audio
// thread, lights the matching button (from the audio thread once the
// message loop runs) and nothing is written back: its own change is the
// only one, with no gesture.
TEST (ButtonGroupAutomation, HostChangeLightsTheButtonWithoutWritingBack)
{
    for (auto fromAudioThread : { false, true })
    {
        SCOPED_TRACE (fromAudioThread ? "audio thread" : "message thread");
        WidgetTestProcessor processor;
        auto& parameter = *processor.parameters.getParameter ("mode");
        qk::ButtonGroup group (processor.parameters, "mode", "Mode");
        ParameterEvents events (parameter);

        if (fromAudioThread)
            std::thread ([&]
                         { setAsHost (parameter, 0); })
                .join();
        else
            setAsHost (parameter, 0);

        EXPECT_TRUE (dispatchUntil ([&]
                                    { return litButton (group) == 0; }));
        MessageLoop::runFor (20);

        EXPECT_EQ (litButton (group), 0);
        EXPECT_EQ (choiceIndex (parameter), 0);
        EXPECT_EQ (events.take(), (Events { "value 0" }));
    }
}

// The value is rounded to the nearest button, ties to the even one; a value
// with no button turns every button off. Nothing reaches the parameter.
TEST (ButtonGroupAutomation, UpdateTogglesLightsTheNearestButtonOnly)
{
    struct Case
    {
        float value;
        int lit;
    };

    const Case cases[] = {
        { 1.0f, 1 },
        { 1.5f, 2 },
        { 0.5f, 0 },
        { 2.5f, 2 },
        { 3.4f, 3 },
        { -0.4f, 0 },
        { 3.6f, -1 },
        { 7.0f, -1 },
        { -1.0f, -1 },
    };

    WidgetTestProcessor processor;
    auto& parameter = *processor.parameters.getParameter ("mode");
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    ParameterEvents events (parameter);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        group.updateToggles (c.value);
        EXPECT_EQ (litButton (group), c.lit);
    }

    EXPECT_TRUE (events.take().empty());
    EXPECT_EQ (choiceIndex (parameter), 2);
}

//==============================================================================
// Given art, every button draws from it: the lit one in its "on" frame, the
// rest up. Taking the art away hands the drawing back to the look.
TEST (ButtonGroupArt, EveryButtonDrawsFromTheGivenKit)
{
    TestArtKit art;
    art.libraryDefaults().picture ("button", ArtPictures::makeStrip (6, 6, 2));

    WidgetTestProcessor processor;
    qk::LookAndFeel look;
    qk::ButtonGroup group (processor.parameters, "mode", "Mode");
    group.setLookAndFeel (&look);
    group.setSize (200, 20);

    const auto corners = [&] (const juce::String& previewName)
    {
        auto canvas = ArtPictures::makeCanvas (200, 20);
        juce::Graphics g (canvas);
        group.paintEntireComponent (g, false);
        ArtPictures::savePreview (canvas, previewName);
        std::vector<juce::Colour> found;

        for (int i = 0; i < 4; ++i)
            found.push_back (canvas.getPixelAt (i * 50 + 2, 2));

        return found;
    };

    group.setArt (&art.kit());
    const auto withArt = corners ("button-group-art");

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ArtPictures::cellIndexOf (withArt[(size_t) i]), i == 2 ? 1 : 0) << "button " << i;

    group.setArt (nullptr);

    for (const auto& colour : corners ("button-group-look"))
        EXPECT_EQ (ArtPictures::cellIndexOf (colour), -1);

    group.setLookAndFeel (nullptr);
}
