/*
 * Both constructors pass their sizes to the base, with or without art, and then call build.
 * layoutContent records every area it receives so tests can inspect the sequence afterwards.
 */
#include "tests/qk/KitTestEditor.h"

KitTestEditor::KitTestEditor (KitTestProcessor& owner, const qk::ArtSource& source, Sizing sizing, int width, int height)
    : qk::EditorBase (owner, source, width, height)
{
    build (owner, sizing);
}

KitTestEditor::KitTestEditor (KitTestProcessor& owner, Sizing sizing, int width, int height)
    : qk::EditorBase (owner, width, height)
{
    build (owner, sizing);
}

// Any layoutContent that arrives before this creates the knob finds it null and only sets the
// flag.
void KitTestEditor::build (KitTestProcessor& owner, Sizing sizing)
{
    knob = std::make_unique<qk::Knob> (owner.parameters, "amount", "Amount");
    knob->setArt (&kit, "knob");
    addAndMakeVisible (*knob);
    addChildComponent (readout);

    // With Sizing::later the design size is not applied here, and the test decides when to apply
    // it.
    if (sizing == Sizing::now)
        applyDesignSize();
}

void KitTestEditor::layoutContent (juce::Rectangle<int> controlsArea)
{
    layouts.push_back (controlsArea);

    if (knob == nullptr)
    {
        knobMissingAtLayout = true;
        return;
    }

    // The square side is the smallest of the area's width, the area's height and 140 times the
    // design scale; for example, a 200 x 100 area at scale 1 gives a 100-pixel knob, centred.
    const int side = juce::jmin (controlsArea.getWidth(), controlsArea.getHeight(), juce::roundToInt (140.0f * getDesignScale()));
    knob->setBounds (controlsArea.withSizeKeepingCentre (side, side));
}
