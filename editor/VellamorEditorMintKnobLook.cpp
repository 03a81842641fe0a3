#include "editor/VellamorEditor.h"

void VellamorEditor::MintKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    qk::LookAndFeel::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);

    if (! slider.isEnabled())
        return;

    // The ring lies over the drawn knob, 6 pixels inside the slider's area.
    const auto innerWidth = (float) juce::jmax (width - 12, 0);
    const auto innerHeight = (float) juce::jmax (height - 12, 0);
    const auto radius = juce::jmin (innerWidth, innerHeight) * 0.5f;
    const auto centreX = (float) x + 6.0f + innerWidth * 0.5f;
    const auto centreY = (float) y + 6.0f + innerHeight * 0.5f;

    const auto thickness = juce::jmax (0.14f * radius, 3.0f);
    const auto arcRadius = radius - 0.5f * thickness;
    const juce::PathStrokeType stroke (thickness + 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (mintDeep);
    g.strokePath (track, stroke);

    // Bipolar: the value arc grows from the middle of the range (flat) towards
    // the value, so at flat there is none.
    const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto middleAngle = (rotaryStartAngle + rotaryEndAngle) * 0.5f;

    if (std::abs (valueAngle - middleAngle) > 0.001f)
    {
        juce::Path value;
        value.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, juce::jmin (valueAngle, middleAngle), juce::jmax (valueAngle, middleAngle), true);
        g.setColour (mint);
        g.strokePath (value, stroke);
    }
}
