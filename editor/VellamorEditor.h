#pragma once

#include "editor/LayerResampler.h"
#include "processor/VellamorProcessor.h"
#include "qk/DevReadout.h"
#include "qk/EditorBase.h"
#include "qk/Knob.h"
#include "qk/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

/** The plug-in's window: a hospital bed that tips with the tilt, a red crank
    wheel that sets it, and a bag on a stand that swings at the ends.

    The mode is settled once, at construction, by the art it finds: the
    animated scene when all twenty scene pictures and the panel are present,
    otherwise a drawn knob with a mint ring beside a small drawn bed mark.

    Everything here runs on the message thread and takes no lock. From the
    processor it reads the value of "tilt" (JUCE's atomic raw value),
    blocksProcessed and outputLevel, and only at construction and in the
    30 Hz animation tick; its controls reach "tilt" through JUCE attachments.

    Coordinates: layout rectangles, transforms and bounds are in design pixels
    of the 600 x 400 canvas, y downwards; designToWindow carries them to
    window pixels. Tilts are normalised: -1 at -2 dB/oct, +1 at +2 dB/oct.
*/
class VellamorEditor : public qk::EditorBase
{
public:
    /** The fallback knob's look: the kit's drawn knob (its kit stays null, so
        never knob art) with a bipolar mint ring over it.
    */
    class MintKnobLook : public qk::LookAndFeel
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    };

    /** The wheel dial's look: a rotary slider with it draws nothing. */
    class Blank : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    };

    /** The invisible rotary control over the crank wheel. Only pixel centres
        inside the ellipse inscribed in its bounds take the mouse.

        It draws nothing, so its own repaints (a slider asks for one on
        every change of value, hover or focus) are dropped before they reach
        the editor: a host's automation then costs no frames, and the scene
        is painted only where its ticks ask.
    */
    class WheelDial : public juce::Slider
    {
    public:
        WheelDial();

        bool hitTest (int x, int y) override;
    };

    /** A timer that calls onTimer, when set. */
    class Timed : public juce::Timer
    {
    public:
        void timerCallback() override
        {
            if (onTimer)
                onTimer();
        }

        std::function<void()> onTimer;
    };

    /** What one animation tick repainted, in design pixels: the union of the
        old and new bounds of each group that moved, empty when it did not.
    */
    struct Repaints
    {
        juce::Rectangle<float> tiltLayers;
        juce::Rectangle<float> bag;
    };

    /** The bed mark's colour and the value arc of the knob ring. */
    static const juce::Colour mint;

    /** The track of the knob ring. */
    static const juce::Colour mintDeep;

    explicit VellamorEditor (VellamorProcessor& p);
    ~VellamorEditor() override;

    void paint (juce::Graphics&) override;

    /** Places the wheel dial (scene) or the knob and the mark (fallback). The
        controls area is not read: everything comes from the layout.
    */
    void layoutContent (juce::Rectangle<int> controlsArea) override;

    /** True when all twenty scene pictures and the panel are present. Fixed for
        the editor's life, since the art store does not change under it.
    */
    bool hasSceneArt() const noexcept { return sceneArtComplete; }

    /** Draws picture artName stretched into the layout rectangle rectName
        (artName's own when rectName is empty), moved by layerTransform, from
        the variant that matches the layer's scale on the screen.
    */
    void drawLayer (juce::Graphics&, const juce::String& artName, const juce::AffineTransform& layerTransform, const juce::String& rectName);

    /** A small side view of a bed tipped by 8 degrees, drawn from fractions
        of area.
    */
    static void drawMarkIcon (juce::Graphics&, juce::Rectangle<float> area, juce::Colour colour);

    /** Repaints windowAreaFor (designArea). */
    void repaintDesignArea (juce::Rectangle<float> designArea);

    /** The window region that repainting a design rectangle covers: the
        rectangle in window pixels, rounded outwards, grown by 2 pixels and
        clipped to the canvas; empty for an empty rectangle.
    */
    juce::Rectangle<int> windowAreaFor (juce::Rectangle<float> designArea) const;

    /** Design pixels to window pixels: the design scale, then the letterbox
        offset, without rounding.
    */
    juce::AffineTransform designToWindow() const;

    //==============================================================================
    // Scene geometry. Each takes a tilt (clamped to -1..+1 where it turns or
    // lifts) and, for the bag, an angle in degrees, clockwise on the screen.

    /** The bed and the face: turned about the foot pivot for t <= 0 (head
        up), about the head pivot and lifted by up to 9 pixels for t > 0.
    */
    juce::AffineTransform bedTransform (float t) const;

    /** The bag turned about the hook. */
    juce::AffineTransform bagTransform (float bagAngleDegrees) const;

    /** The tube sheared and stretched so that its top follows the bag and
        its lower end the bed; horizontal lines keep their widths.
    */
    juce::AffineTransform tubeTransform (float t, float bagAngleDegrees) const;

    /** The wheel follows the foot pivot without turning (it moves for t > 0 only). */
    juce::AffineTransform wheelTransform (float t) const;

    /** The hole runs on an ellipse inside the rim, 135 degrees either way
        from the top, and moves with the wheel.
    */
    juce::AffineTransform holeTransform (float t) const;

    /** A leg under a risen bed stays on the floor and only slides sideways;
        otherwise it turns with the bed.
    */
    juce::AffineTransform legTransform (int leg, float t) const;

    /** A leg's extension, stretched from the risen split point down into
        the leg.
    */
    juce::AffineTransform legInnerTransform (int leg, float t) const;

    /** True when the bed has risen by more than a quarter pixel over a leg. */
    bool isLegInnerVisible (int leg, float t) const;

    juce::Rectangle<float> holeBounds (float t) const;
    juce::Rectangle<float> bagLayerBounds (float t, float bagAngleDegrees) const;

    /** Everything that moves with the tilt (bed, face, tube at the drawn bag
        angle, wheel, hole, legs and visible inners), grown by 1.5 pixels.
    */
    juce::Rectangle<float> tiltLayerBounds (float t) const;
    juce::Rectangle<float> wheelLayerBounds (float t) const;

    /** Puts the wheel dial over the wheel's rim at the drawn tilt, unless
        the user is dragging it.
    */
    void placeWheelDial();

    /** The face 0..5 for a tilt of either sign, stepping from previousFace
        with a hysteresis of 0.015 around each threshold.
    */
    static int faceIndexFor (float t, int previousFace);

    //==============================================================================
    /** One animation step of dt seconds: eases the tilt, picks the face,
        follows the output level, swings the bag, repaints what moved and
        keeps the wheel dial over the wheel. Returns what it repainted.
    */
    Repaints tick (float dt);

private:
    static bool findSceneArt (const qk::ArtKit&);
    void setUpWheelDial();

    /** The step for a timer tick at nowMs (milliseconds): 1/30 s for the
        first tick, else the time since the previous one within 1..100 ms.
    */
    float takeTimeStep (double nowMs);

    float normalisedTilt() const;

    /** Where a picture shows, in its own pixels, as a path to clip its
        drawing to; empty when it is drawn whole. Found on first use.
    */
    const juce::Path& showingAreaOf (const juce::Image& picture);

    juce::Rectangle<float> layoutRect (const juce::String& name) const;
    juce::Point<float> layoutPoint (const juce::String& name) const;
    juce::Point<float> legSplit (int leg) const;

    // Asked on every paint, layout and tick; computed once.
    const bool sceneArtComplete;

    // Keyed by the decoded pictures of the shared store, which outlive the
    // editor (it holds the cache).
    std::map<const juce::ImagePixelData*, juce::Path> showingAreas;

    // Draws the layers wherever JUCE's software renderer paints the window.
    LayerResampler layerResampler;

    // Declaration order is construction order, and destruction runs the other
    // way: each look outlives the component drawn with it, and the wheel
    // attachment goes before the dial it listens to.
    MintKnobLook mintLook;
    VellamorProcessor& processorRef;
    qk::Knob knob;
    qk::DevReadout readout;
    juce::Rectangle<int> markArea; // window pixels; set by the fallback layout only
    Blank blankLook;
    WheelDial wheelDial;
    std::unique_ptr<juce::SliderParameterAttachment> wheelAttachment;

    // The animation state. The shown values are where the scene is heading,
    // the drawn ones what it was last painted with (paint reads only those).
    float shownTilt = 0.0f;
    float drawnTilt = 0.0f;
    int faceIndex = 0;
    int drawnFace = 0;
    float bagAngle = 0.0f;        // degrees about the hook, within +-9
    float bagVelocity = 0.0f;     // degrees per second
    float drawnBagAngle = 0.0f;   // degrees
    bool atEnd = false;           // |shown tilt| was >= 0.97 at the previous tick
    float levelEnvelope = 0.0f;   // fast follower of the level drive, 0..1
    float levelAverage = 0.0f;    // slow average of the level drive, 0..1
    double sceneTime = 0.0;       // seconds: the sum of every tick's step
    double lastKickTime = -100.0; // scene time of the last transient kick
    int lastBlockCount = 0;       // blocksProcessed at the previous tick
    int idleTicks = 1000;         // ticks in a row without a new audio block, up to 1000
    double lastTickMs = 0.0;      // clock at the previous timer tick; 0 before the first

    Timed sceneTimer;

    friend class VellamorEditorInspector; // white-box access for the tests

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellamorEditor)
};
