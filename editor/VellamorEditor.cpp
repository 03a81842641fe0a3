#include "editor/VellamorEditor.h"

#include "editor/SceneLayerMask.h"
#include "qk/ArtImage.h"

#include "VellamorResources.h"

const juce::Colour VellamorEditor::mint { 0xFF8FDCBC };
const juce::Colour VellamorEditor::mintDeep { 0xFF2F5A4A };

namespace
{
constexpr int canvasWidth = 600;
constexpr int canvasHeight = 400;

const char* const sceneArtNames[] = {
    "bed", "bag", "tube", "stand", "wheel", "hole",
    "leg0", "leg1", "leg2", "leg3",
    "leg0Inner", "leg1Inner", "leg2Inner", "leg3Inner",
    "face0", "face1", "face2", "face3", "face4", "face5"
};

const char* const knobHelp = "Turn left for darker, right for brighter. The tilt pivots on the track's own spectral "
                             "centre, which it finds by listening and follows slowly, section by section, so the "
                             "loudness stays where it was. Centre is off. Double-click to reset.";

const char* const knobDescription = "Tilt, from minus 2 to plus 2 decibels per octave, about the track's own "
                                    "spectral centre. Zero leaves the sound untouched.";

const char* const wheelHelp = " On the face it is the red crank wheel: drag up or down, and the hole in its rim goes "
                              "round like a pointer while the bed tips feet down (darker) or head down (brighter).";

// Where the fallback knob and bed mark go when the layout does not say
// (design pixels).
const juce::Rectangle<float> defaultKnobRect { 180.0f, 90.0f, 240.0f, 240.0f };
const juce::Rectangle<float> defaultMarkRect { 410.0f, 76.0f, 96.0f, 44.0f };

constexpr int sceneTicksPerSecond = 30;
} // namespace

VellamorEditor::VellamorEditor (VellamorProcessor& p)
    : qk::EditorBase (p, qk::ArtSource { VellamorResources::namedResourceList, VellamorResources::namedResourceListSize, VellamorResources::getNamedResource }, canvasWidth, canvasHeight)
    , sceneArtComplete (findSceneArt (kit))
    , processorRef (p)
    , knob (p.parameters, "tilt", "Tilt")
{
    knob.slider.setHelpText (knobHelp);
    knob.slider.setDescription (knobDescription);

    if (hasSceneArt())
    {
        // The knob stays outside the component tree, unseen, while its own
        // attachment keeps following "tilt".
        setUpWheelDial();
    }
    else
    {
        // Only the slider wears the mint ring; the caption and text box keep
        // the editor's look.
        knob.slider.setLookAndFeel (&mintLook);
        addAndMakeVisible (knob);
    }

    addChildComponent (readout);
    readout.setVisible (false);

    const auto a = 2.0f * normalisedTilt() - 1.0f;
    shownTilt = drawnTilt = a;
    faceIndex = drawnFace = faceIndexFor (a, 0);

    // An editor opened with the tilt already at an end does not kick the bag.
    atEnd = std::abs (a) >= 0.97f;
    lastBlockCount = processorRef.blocksProcessed.load();

    sceneTimer.onTimer = [this]
    { tick (takeTimeStep (juce::Time::getMillisecondCounterHiRes())); };

    if (hasSceneArt())
        sceneTimer.startTimerHz (sceneTicksPerSecond);

    // Last: the resize runs layoutContent, which needs everything above.
    applyDesignSize();
}

VellamorEditor::~VellamorEditor()
{
    // No tick may run while the fields go, and no component may refer to a
    // look while the looks are destroyed.
    sceneTimer.stopTimer();
    knob.slider.setLookAndFeel (nullptr);
    wheelDial.setLookAndFeel (nullptr);
}

bool VellamorEditor::findSceneArt (const qk::ArtKit& artKit)
{
    if (! qk::ArtImage::isPresent (artKit.panel))
        return false;

    for (const auto* name : sceneArtNames)
        if (! qk::ArtImage::isPresent (artKit.find (name)))
            return false;

    return true;
}

void VellamorEditor::setUpWheelDial()
{
    wheelDial.setLookAndFeel (&blankLook);
    wheelDial.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    wheelDial.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    wheelDial.setTitle ("Tilt");
    wheelDial.setDescription (knob.slider.getDescription());
    wheelDial.setHelpText (knob.slider.getHelpText() + wheelHelp);
    wheelDial.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    auto* tilt = processorRef.parameters.getParameter ("tilt");
    wheelAttachment.reset();
    wheelAttachment = std::make_unique<juce::SliderParameterAttachment> (*tilt, wheelDial, nullptr);

    // A double-click returns to flat; alt-click too.
    wheelDial.setDoubleClickReturnValue (true, tilt->convertFrom0to1 (tilt->getDefaultValue()), juce::ModifierKeys::altModifier);

    addAndMakeVisible (wheelDial);
}

float VellamorEditor::normalisedTilt() const
{
    return processorRef.parameters.getParameter ("tilt")->getValue();
}

//==============================================================================
void VellamorEditor::layoutContent (juce::Rectangle<int>)
{
    if (hasSceneArt())
    {
        placeWheelDial();
        return;
    }

    knob.setBounds (getDesignRect ("tilt", defaultKnobRect));
    markArea = getDesignRect ("mark", defaultMarkRect);
}

void VellamorEditor::paint (juce::Graphics& g)
{
    qk::EditorBase::paint (g);

    if (! hasSceneArt())
    {
        if (markArea.getWidth() > 0 && markArea.getHeight() > 0)
            drawMarkIcon (g, markArea.toFloat(), mint);

        return;
    }

    // Only the drawn values: the picture must match what the animation
    // repainted.
    const auto t = drawnTilt;
    const auto bed = bedTransform (t);

    drawLayer (g, "tube", tubeTransform (t, drawnBagAngle), "tube");
    drawLayer (g, "bag", bagTransform (drawnBagAngle), "bag");

    for (int leg = 0; leg < 4; ++leg)
        if (isLegInnerVisible (leg, t))
            drawLayer (g, "leg" + juce::String (leg) + "Inner", legInnerTransform (leg, t), {});

    drawLayer (g, "bed", bed, "bed");
    drawLayer (g, "face" + juce::String (drawnFace), bed, "face");

    for (int leg = 0; leg < 4; ++leg)
        drawLayer (g, "leg" + juce::String (leg), legTransform (leg, t), {});

    drawLayer (g, "stand", {}, "stand");

    const auto wheel = wheelTransform (t);
    drawLayer (g, "wheel", wheel, "wheel");

    // The hole never shows outside the wheel's rim.
    juce::Graphics::ScopedSaveState rimClip (g);
    juce::Path rim;
    rim.addEllipse (layoutRect ("wheelRim"));
    g.reduceClipRegion (rim, wheel.followedBy (designToWindow()));
    drawLayer (g, "hole", holeTransform (t), "hole");
}

void VellamorEditor::drawLayer (juce::Graphics& g, const juce::String& artName, const juce::AffineTransform& layerTransform, const juce::String& rectName)
{
    const auto* art = kit.find (artName);
    const auto r = layoutRect (rectName.isEmpty() ? artName : rectName);

    if (! qk::ArtImage::isPresent (art) || r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;

    const auto toWindow = layerTransform.followedBy (designToWindow());

    // A tick repaints only part of the window: layers elsewhere are skipped.
    if (! g.clipRegionIntersects (r.transformedBy (toWindow).getSmallestIntegerContainer().expanded (1)))
        return;

    // The layer's size on the screen in device pixels per design pixel: the
    // square root of the transform's area factor (1 for turns and shifts)
    // times the context's own scale. It picks the 1x, 2x or 3x variant.
    const auto onScreenScale = std::sqrt (std::abs (layerTransform.getDeterminant())) * kit.pixelScale (g);
    const auto& picture = art->imageForScale (onScreenScale);
    const auto pictureToLayer = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (picture.getBounds().toFloat(), r);

    if (layerResampler.draw (g, picture, pictureToLayer.followedBy (toWindow)))
        return;

    // A context that is not JUCE's software renderer at full opacity and the
    // default quality (a printer, say): JUCE resamples the picture itself.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (toWindow);

    // Resampling the empty parts of a large picture would only blend
    // transparent pixels: the drawing is clipped to where the picture shows.
    const auto& showing = showingAreaOf (picture);

    if (! showing.isEmpty())
        g.reduceClipRegion (showing, pictureToLayer);

    art->draw (g, r, onScreenScale, juce::RectanglePlacement::stretchToFit);
}

const juce::Path& VellamorEditor::showingAreaOf (const juce::Image& picture)
{
    const auto found = showingAreas.find (picture.getPixelData());

    if (found != showingAreas.end())
        return found->second;

    return showingAreas[picture.getPixelData()] = findShowingArea (picture);
}

juce::AffineTransform VellamorEditor::designToWindow() const
{
    const auto content = getContentBounds();
    return juce::AffineTransform::scale (getDesignScale()).translated ((float) content.getX(), (float) content.getY());
}

juce::Rectangle<int> VellamorEditor::windowAreaFor (juce::Rectangle<float> designArea) const
{
    if (designArea.getWidth() <= 0.0f || designArea.getHeight() <= 0.0f)
        return {};

    // Two pixels of margin cover the anti-aliased edges of a moved layer.
    return designArea.transformedBy (designToWindow())
        .getSmallestIntegerContainer()
        .expanded (2)
        .getIntersection (getContentBounds());
}

void VellamorEditor::repaintDesignArea (juce::Rectangle<float> designArea)
{
    const auto area = windowAreaFor (designArea);

    if (! area.isEmpty())
        repaint (area);
}

//==============================================================================
void VellamorEditor::drawMarkIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto at = [=] (float fx, float fy)
    { return juce::Point<float> (x + fx * w, y + fy * h); };

    const auto strokeWidth = juce::jmax (0.06f * h, 1.5f);
    const auto cornerSize = 0.06f * h;

    juce::Path frame;
    const auto line = [&] (juce::Point<float> from, juce::Point<float> to)
    {
        frame.startNewSubPath (from);
        frame.lineTo (to);
    };
    line (at (0.08f, 0.10f), at (0.08f, 0.72f)); // left post
    line (at (0.92f, 0.30f), at (0.92f, 0.72f)); // right post
    line (at (0.08f, 0.62f), at (0.92f, 0.62f)); // rail
    line (at (0.18f, 0.62f), at (0.18f, 0.86f)); // left leg
    line (at (0.82f, 0.62f), at (0.82f, 0.86f)); // right leg

    juce::Path mattress;
    mattress.addRoundedRectangle (juce::Rectangle<float> (at (0.10f, 0.42f), at (0.90f, 0.60f)), cornerSize, cornerSize);

    juce::Path pillow;
    pillow.addRoundedRectangle (juce::Rectangle<float> (at (0.12f, 0.30f), at (0.30f, 0.43f)), cornerSize, cornerSize);

    // Anticlockwise on the screen: the foot end rises, the pillow sinks.
    const auto tip = juce::AffineTransform::rotation (-0.13962634f, x + 0.5f * w, y + 0.5f * h);
    frame.applyTransform (tip);
    mattress.applyTransform (tip);
    pillow.applyTransform (tip);

    g.setColour (colour);
    g.strokePath (frame, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillPath (mattress);

    g.setColour (colour.brighter (0.4f));
    g.fillPath (pillow);

    g.setColour (colour);
    const auto wheelDiameter = 0.14f * h;

    for (const auto fx : { 0.18f, 0.82f })
    {
        const auto centre = at (fx, 0.93f).transformedBy (tip);
        g.drawEllipse (juce::Rectangle<float> (wheelDiameter, wheelDiameter).withCentre (centre), 0.8f * strokeWidth);
    }
}
