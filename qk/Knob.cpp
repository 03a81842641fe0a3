#include "qk/Knob.h"

#include "qk/ArtImage.h"
#include "qk/Fonts.h"
#include "qk/LookAndFeel.h"

namespace qk
{
namespace
{
constexpr int captionHeight = 18;
constexpr int textBoxWidth = 72;
constexpr int textBoxHeight = 18;

// The read-out's size and where its centre sits below the slider's
// centre, as fractions of the slider area's width and height.
constexpr float windowWidth = 0.62f;
constexpr float windowHeight = 0.24f;
constexpr float windowDrop = 0.22f;
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& caption)
    : attachment (state, parameterID, slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    usePlainTextBox();
    slider.setTitle (caption);
    slider.setDescription (caption);
    addAndMakeVisible (slider);

    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (makeFont (14.0f));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    // Added after the slider so that it lies above it; the slider under it
    // keeps getting the clicks.
    valueWindow.setTitle (caption);
    valueWindow.setInterceptsMouseClicks (false, false);
    valueWindow.setVisible (false);
    addChildComponent (valueWindow);

    // The enter and exit events of the slider and its text box reach the
    // knob too, so the read-out follows the mouse over all of them.
    slider.addMouseListener (this, true);

    slider.onValueChange = [this]
    { updateValueWindow(); };
}

Knob::~Knob()
{
    slider.removeMouseListener (this);
}

void Knob::setArt (const ArtKit* artKit, const juce::String& artName)
{
    kit = artKit;
    slider.getProperties().set (LookAndFeel::knobArtProperty, artName);
    valueWindow.kit = artKit;
    valueWindow.repaint();

    if (hasArt())
    {
        label.setVisible (! ArtImage::isPresent (kit->panel));
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        showValueOnHover = valueWindowEnabled;

        const auto params = slider.getRotaryParameters();
        auto [start, end] = kit->documents.knobRange ({ params.startAngleRadians, params.endAngleRadians });

        // JUCE wants a start angle of at least 0; a range given from -180
        // degrees keeps its span.
        while (start < 0.0f)
        {
            start += juce::MathConstants<float>::twoPi;
            end += juce::MathConstants<float>::twoPi;
        }

        if (start < end)
            slider.setRotaryParameters (start, end, true);
    }
    else
    {
        label.setVisible (true);
        usePlainTextBox();
        showValueOnHover = false;
        valueWindow.setVisible (false);
    }

    resized();
    repaint();
}

void Knob::setValueWindowEnabled (bool shouldBeEnabled)
{
    valueWindowEnabled = shouldBeEnabled;

    if (shouldBeEnabled && hasArt())
    {
        showValueOnHover = true;
    }
    else
    {
        showValueOnHover = false;
        valueWindow.setVisible (false);
    }
}

void Knob::setLabelVisible (bool shouldBeVisible)
{
    label.setVisible (shouldBeVisible);
    resized();
}

void Knob::updateValueWindow()
{
    if (! showValueOnHover)
        return;

    // With no separate spoken text the description reads the shown one.
    valueWindow.setValueText (slider.getTextFromValue (slider.getValue()), {});
}

bool Knob::hasArt() const
{
    if (kit == nullptr)
        return false;

    const auto name = slider.getProperties().getWithDefault (LookAndFeel::knobArtProperty, "knob").toString();
    return ArtImage::isPresent (kit->find (name));
}

void Knob::resized()
{
    auto area = getLocalBounds();

    if (label.isVisible())
        label.setBounds (area.removeFromTop (captionHeight));

    slider.setBounds (area);

    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    valueWindow.setBounds (juce::roundToInt ((float) area.getX() + (w - windowWidth * w) * 0.5f),
                           juce::roundToInt ((float) area.getY() + (h - windowHeight * h) * 0.5f + windowDrop * h),
                           juce::roundToInt (windowWidth * w),
                           juce::roundToInt (windowHeight * h));
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    if (! showValueOnHover)
        return;

    updateValueWindow();
    valueWindow.setVisible (true);
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    // Moving between the slider, its text box and the caption stays inside
    // the knob; only leaving all of them (and not dragging) hides the window.
    if (! isMouseOverOrDragging (true))
        valueWindow.setVisible (false);
}

void Knob::usePlainTextBox()
{
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    slider.setTextBoxIsEditable (true);
}

} // namespace qk
