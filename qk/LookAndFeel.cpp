/*
 * Implements the kit's look. The constructor maps the palette onto JUCE colour ids. Each drawing
 * method first tries the kit's picture for its control, and falls back to vector drawing when kit
 * is null, the picture is absent or drawing it fails. drawRotarySlider works out the inset area
 * and pointer angle once, then hands them to drawKnobArt and, if that declines, to drawVectorKnob.
 * Toggle buttons without art reuse drawButtonBackground for their box and draw their caption on
 * top.
 */
#include "qk/LookAndFeel.h"

#include "qk/ArtImage.h"
#include "qk/Fonts.h"
#include "qk/GlyphText.h"
#include "qk/Palette.h"

namespace qk
{
LookAndFeel::LookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, palette::background);
    setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, palette::accentDeep);
    setColour (juce::Slider::thumbColourId, palette::text);
    setColour (juce::Slider::textBoxTextColourId, palette::text);
    // A default juce::Colour is transparent black, so the slider text box draws no fill and no
    // outline.
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour());
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour());
    setColour (juce::Label::textColourId, palette::text);
    setColour (juce::TextButton::buttonColourId, palette::panel);
    setColour (juce::TextButton::buttonOnColourId, palette::accent);
    setColour (juce::TextButton::textColourOffId, palette::text);
    setColour (juce::TextButton::textColourOnId, palette::background);
    setColour (juce::ToggleButton::textColourId, palette::text);
    setColour (juce::ToggleButton::tickColourId, palette::accent);
    setColour (juce::ComboBox::backgroundColourId, palette::panel);
    setColour (juce::ComboBox::textColourId, palette::text);
    setColour (juce::ComboBox::outlineColourId, palette::outline);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::textColourId, palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::background);
}

LookAndFeel::~LookAndFeel() = default;

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g,
                                        juce::Button& button,
                                        const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted,
                                        bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // Inset by one pixel on each side, with width and height held at zero or more, so a button of
    // two pixels or less gets an empty area rather than a negative one.
    const juce::Rectangle<float> area (bounds.getX() + 1.0f,
                                       bounds.getY() + 1.0f,
                                       juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                                       juce::jmax (0.0f, bounds.getHeight() - 2.0f));

    if (kit != nullptr && ArtImage::isPresent (kit->button))
    {
        // Frames: 0 up, 1 down or on, and 2 (when the strip has it) hover.
        const auto frames = kit->documents.frameCount ("button", 2);
        // lit covers both a press in progress and a toggled-on button, so both show frame 1.
        const auto lit = shouldDrawButtonAsDown || button.getToggleState();
        auto frame = lit ? 1 : 0;

        // The hover frame is used only when the strip has a third frame and the button is not lit,
        // so the pressed and on states win over hover.
        if (frames > 2 && shouldDrawButtonAsHighlighted && ! lit)
            frame = 2;

        // The jmin keeps the frame inside the strip: if the count comes back as 1, frame 1 is
        // drawn as frame 0. When drawFrame reports failure, the code falls through to the drawn
        // box below.
        if (kit->button->drawFrame (g, area, kit->pixelScale (g), juce::jmin (frames - 1, frame), frames))
            return;
    }

    // The drawn box is accent when on and panel when off. It is darkened by 0.2 while pressed, or
    // brightened by 0.08 on hover, and pressed wins over hover.
    auto colour = button.getToggleState() ? palette::accent : palette::panel;

    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.08f);

    g.setColour (colour);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette::outline);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g,
                                    juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted,
                                    bool shouldDrawButtonAsDown)
{
    // Unlike the button background, the toggle's art uses the full bounds without the one-pixel
    // inset.
    const auto area = button.getLocalBounds().toFloat();

    if (kit != nullptr && ArtImage::isPresent (kit->toggle))
    {
        const auto frames = kit->documents.frameCount ("toggle", 2);
        const auto frame = juce::jmin (frames - 1, button.getToggleState() ? 1 : 0);
        const auto scale = kit->pixelScale (g);

        if (kit->toggle->drawFrame (g, area, scale, frame, frames))
        {
            // A faint text-coloured veil at 8% marks hover, but not during a press.
            if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
            {
                g.setColour (palette::text.withAlpha (0.08f));
                g.fillRoundedRectangle (area, 4.0f);
            }

            // Panel art carries its own captions.
            if (ArtImage::isPresent (kit->panel))
                return;

            // The caption band is the middle 40% of the height, inset 2 pixels left and right; for
            // a 30-pixel-tall toggle it starts 9 pixels down and is 12 pixels tall.
            const juce::Rectangle<float> textArea (area.getX() + 2.0f,
                                                   area.getY() + 0.3f * area.getHeight(),
                                                   juce::jmax (0.0f, area.getWidth() - 4.0f),
                                                   juce::jmax (0.0f, 0.4f * area.getHeight()));
            drawGlyphText (g, *kit, button.getButtonText(), textArea, juce::Justification::centred, scale, palette::text);
            return;
        }
    }

    // Through the virtual call, so a derived look's box applies here too.
    drawButtonBackground (g, button, juce::Colours::transparentBlack, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // An on button sits on the accent fill, so its caption uses the dark background colour; an off
    // button uses text on panel.
    g.setColour (button.getToggleState() ? palette::background : palette::text);
    g.setFont (makeFont (14.0f));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Returns the label's own font, so a font set on a label is not replaced by the look's
    // default.
    return label.getFont();
}

//==============================================================================
void LookAndFeel::drawRotarySlider (juce::Graphics& g,
                                    int x,
                                    int y,
                                    int width,
                                    int height,
                                    float sliderPos,
                                    float rotaryStartAngle,
                                    float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // A 6-pixel margin on every side: a 60 by 60 slider at (0, 0) gets a 48 by 48 area at (6, 6).
    // Sizes of 12 or less give an empty area.
    const juce::Rectangle<float> workArea ((float) (x + 6),
                                           (float) (y + 6),
                                           (float) juce::jmax (0, width - 12),
                                           (float) juce::jmax (0, height - 12));
    // The angle is linear between the start and end angles: at sliderPos 0.25 with angles -2.4 and
    // 2.4 it is -1.2 radians.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // Art wins; the vector knob is drawn only when drawKnobArt returns false.
    if (drawKnobArt (g, workArea, sliderPos, angle, slider))
        return;

    drawVectorKnob (g, workArea, sliderPos, rotaryStartAngle, rotaryEndAngle, angle, slider.isEnabled());
}

bool LookAndFeel::drawKnobArt (juce::Graphics& g, const juce::Rectangle<float>& workArea, float sliderPos, float angle, juce::Slider& slider)
{
    if (kit == nullptr)
        return false;

    // A slider can pick another picture from the kit through this property; without it, the kit's
    // "knob" picture is used.
    const auto name = slider.getProperties().getWithDefault (knobArtProperty, "knob").toString();
    const auto* picture = kit->find (name);

    if (! ArtImage::isPresent (picture))
        return false;

    const auto frames = kit->documents.frameCount (name, 1);
    const auto scale = kit->pixelScale (g);
    auto drawnArea = workArea;
    bool drawn = false;

    if (frames > 1)
    {
        // A film strip: the frame for the position, stretched over the area.
        const auto frame = juce::roundToInt ((float) (frames - 1) * sliderPos);
        drawn = picture->drawFrame (g, workArea, scale, frame, frames);
    }
    else
    {
        // One picture that turns: kept square and centred.
        const auto side = juce::jmin (workArea.getWidth(), workArea.getHeight());
        drawnArea = { workArea.getX() + 0.5f * (workArea.getWidth() - side),
                      workArea.getY() + 0.5f * (workArea.getHeight() - side),
                      side,
                      side };
        drawn = picture->drawRotated (g, drawnArea, scale, angle);
    }

    // Returning false sends drawRotarySlider on to the vector knob, so a picture that fails to
    // draw still leaves a visible control.
    if (! drawn)
        return false;

    if (! slider.isEnabled())
    {
        // The disabled veil is an ellipse over drawnArea: the centred square for a turning
        // picture, the whole work area for a film strip.
        g.setColour (palette::background.withAlpha (0.55f));
        g.fillEllipse (drawnArea);
    }

    return true;
}

void LookAndFeel::drawVectorKnob (juce::Graphics& g,
                                  const juce::Rectangle<float>& workArea,
                                  float sliderPos,
                                  float rotaryStartAngle,
                                  float rotaryEndAngle,
                                  float angle,
                                  bool enabled)
{
    const auto centre = workArea.getCentre();
    const auto radius = 0.5f * juce::jmin (workArea.getWidth(), workArea.getHeight());
    const auto thickness = juce::jmax (0.14f * radius, 3.0f);
    // Radius 24 (a 48-pixel area) gives thickness max(3.36, 3) = 3.36 and an arc radius of 22.32,
    // so the stroke's outer edge meets the radius.
    const auto arcRadius = radius - 0.5f * thickness;

    // A slider too small for a knob (12 pixels or less) draws nothing.
    if (arcRadius <= 0.0f)
        return;

    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (enabled ? palette::accentDeep : palette::outline);
    g.strokePath (track, stroke);

    // At position 0 the value arc is skipped, leaving only the track.
    if (sliderPos > 0.0f)
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
        g.setColour (enabled ? palette::accent : palette::textDim);
        g.strokePath (value, stroke);
    }

    // The body leaves a gap of 1.4 stroke widths inside the arc: for arc radius 22.32 and
    // thickness 3.36, the body radius is 22.32 - 4.704 = 17.616. Knobs too small for a body keep
    // just their arcs.
    const auto bodyRadius = arcRadius - 1.4f * thickness;

    if (bodyRadius <= 0.0f)
        return;

    const juce::Rectangle<float> body (centre.x - bodyRadius, centre.y - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);
    g.setColour (palette::panel);
    g.fillEllipse (body);
    g.setColour (palette::outline);
    g.drawEllipse (body, 1.5f);

    // The pointer in knob coordinates (origin at the centre, y up is
    // negative), from 4 units inside the rim towards the centre.
    const auto pointerWidth = juce::jmax (0.12f * bodyRadius, 3.0f);
    juce::Path pointer;
    // The pointer is 45% of the body radius long and at least 3 pixels wide. Rotating it by angle
    // and then translating it to the centre makes angle 0 point straight up.
    pointer.addRoundedRectangle (-0.5f * pointerWidth, 4.0f - bodyRadius, pointerWidth, 0.45f * bodyRadius, 0.5f * pointerWidth);
    g.setColour (palette::text);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base class builds the label; only its font size (14) and its centred justification
    // change here.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeFont (14.0f));
    label->setJustificationType (juce::Justification::centred);
    return label;
}

} // namespace qk
