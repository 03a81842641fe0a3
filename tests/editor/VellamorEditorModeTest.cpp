// The editor's two modes and its life: which art makes the scene, what each
// mode builds (wheel dial or knob, timer or none), the state an editor opens
// with, and construction and destruction while the timer runs and audio
// arrives.

#include "tests/editor/EditorHarness.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
//==============================================================================
// The mode: scene only with all twenty scene pictures and the panel; one
// missing picture (all its scales) is enough for the fallback.
TEST (VellamorEditorMode, CompleteArtShowsTheSceneWithTheWheelDialAndNoKnob)
{
    EditorHarness h;
    auto& editor = h.open();
    auto inspect = h.inspect();

    EXPECT_TRUE (editor.hasSceneArt());
    EXPECT_EQ (editor.getWidth(), 600);
    EXPECT_EQ (editor.getHeight(), 400);
    EXPECT_TRUE (editor.isResizable());

    auto& dial = inspect.wheelDial();
    EXPECT_EQ (dial.getParentComponent(), &editor);
    EXPECT_TRUE (dial.isVisible());
    EXPECT_EQ (&dial.getLookAndFeel(), inspect.blankLook());
    EXPECT_NE (inspect.wheelAttachment(), nullptr);
    EXPECT_EQ (dial.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (dial.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (dial.getTitle(), "Tilt");
    EXPECT_TRUE (dial.isDoubleClickReturnEnabled());
    EXPECT_EQ (dial.getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (dial.getMinimum(), -2.0);
    EXPECT_EQ (dial.getMaximum(), 2.0);

    // The knob is built and follows "tilt", but is never part of the window.
    EXPECT_EQ (inspect.knob().getParentComponent(), nullptr);
    EXPECT_EQ (inspect.readout().getParentComponent(), &editor);
    EXPECT_FALSE (inspect.readout().isVisible());

    EXPECT_TRUE (inspect.sceneTimer().isTimerRunning());
    EXPECT_EQ (inspect.sceneTimer().getTimerInterval(), 33);
}

TEST (VellamorEditorMode, WheelDialExplainsItselfWithTheKnobsTextsAndTheWheel)
{
    EditorHarness h;
    h.open();
    auto inspect = h.inspect();
    const auto& knobSlider = inspect.knob().slider;
    const auto& dial = inspect.wheelDial();

    EXPECT_TRUE (knobSlider.getHelpText().startsWith ("Turn left for darker, right for brighter."));
    EXPECT_TRUE (knobSlider.getHelpText().endsWith ("Centre is off. Double-click to reset."));
    EXPECT_TRUE (knobSlider.getDescription().startsWith ("Tilt, from minus 2 to plus 2 decibels per octave"));

    EXPECT_EQ (dial.getDescription(), knobSlider.getDescription());
    EXPECT_TRUE (dial.getHelpText().startsWith (knobSlider.getHelpText() + " On the face it is the red crank wheel"));
    EXPECT_TRUE (dial.getHelpText().endsWith ("feet down (darker) or head down (brighter)."));
}

TEST (VellamorEditorMode, AnyMissingScenePictureOrPanelGivesTheFallback)
{
    const char* const missing[] = { "panel", "bed", "bag", "tube", "stand", "wheel", "hole", "leg0", "leg3", "leg2Inner", "face0", "face3", "face5" };

    for (const auto* name : missing)
    {
        SCOPED_TRACE (name);
        EditorHarness h;
        h.art.withhold (name);
        auto& editor = h.open();
        auto inspect = h.inspect();

        EXPECT_FALSE (editor.hasSceneArt());
        EXPECT_EQ (inspect.knob().getParentComponent(), &editor);
        EXPECT_TRUE (inspect.knob().isVisible());
        EXPECT_EQ (&inspect.knob().slider.getLookAndFeel(), inspect.mintLook());
        EXPECT_EQ (inspect.wheelDial().getParentComponent(), nullptr);
        EXPECT_EQ (inspect.wheelAttachment(), nullptr);
        EXPECT_FALSE (inspect.sceneTimer().isTimerRunning());
        EXPECT_EQ (inspect.readout().getParentComponent(), &editor);
        EXPECT_FALSE (inspect.readout().isVisible());
    }
}

TEST (VellamorEditorMode, APictureWithOnlySomeScalesStillCounts)
{
    EditorHarness h;
    h.art.withholdResource ("face32x_png").withholdResource ("face33x_png").withholdResource ("panel1x_png");

    EXPECT_TRUE (h.open().hasSceneArt());
}

TEST (VellamorEditorMode, FallbackKnobTakesTheEditorsLookExceptOnItsSlider)
{
    EditorHarness h;
    h.art.withhold ("wheel");
    auto& editor = h.open();
    auto inspect = h.inspect();

    EXPECT_EQ (&inspect.knob().label.getLookAndFeel(), &editor.getLookAndFeel());
    EXPECT_NE (&inspect.knob().label.getLookAndFeel(), inspect.mintLook());
}

//==============================================================================
// The state an editor opens with comes from the parameter and the block
// counter, so its first paint already shows the current tilt, and an editor
// opened at an end does not kick the bag.
TEST (VellamorEditorOpening, StartsFromTheParameterAndTheBlockCounter)
{
    const struct
    {
        float dbPerOctave;
        float tilt;
        int face;
        bool atEnd;
    } cases[] = {
        { 2.0f, 1.0f, 5, true },
        { -2.0f, -1.0f, 5, true },
        { 0.0f, 0.0f, 0, false },
        { 0.5f, 0.25f, 2, false },
        { -1.96f, -0.98f, 5, true },
        { 1.92f, 0.96f, 5, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dbPerOctave);
        EditorHarness h;
        h.setTilt (c.dbPerOctave);
        h.processor.blocksProcessed = 17;
        h.open();
        auto inspect = h.inspect();

        EXPECT_NEAR (inspect.shownTilt(), c.tilt, 1e-6);
        EXPECT_EQ (inspect.drawnTilt(), inspect.shownTilt());
        EXPECT_EQ (inspect.faceIndex(), c.face);
        EXPECT_EQ (inspect.drawnFace(), c.face);
        EXPECT_EQ (inspect.atEnd(), c.atEnd);
        EXPECT_EQ (inspect.lastBlockCount(), 17);
        EXPECT_EQ (inspect.idleTicks(), 1000);
        EXPECT_EQ (inspect.bagAngle(), 0.0f);
        EXPECT_EQ (inspect.lastKickTime(), -100.0);
        EXPECT_EQ (inspect.lastTickMs(), 0.0);

        // The first tick kicks only an editor that did not open at an end.
        h.editor().tick (1.0f / 30.0f);
        EXPECT_EQ (inspect.bagVelocity(), 0.0f);
    }
}

TEST (VellamorEditorOpening, FirstLayoutPlacesTheDialOverTheOpeningTilt)
{
    EditorHarness h;
    h.setTilt (2.0f);
    auto& editor = h.open();

    // The rim at t = +1, shifted with the foot pivot by about (-2.38, -42.49).
    EXPECT_EQ (h.inspect().wheelDial().getBounds(), juce::Rectangle<int> (459, 183, 91, 108));
    EXPECT_EQ (editor.getWidth(), 600);
}

//==============================================================================
// Life: the timer runs until destruction and stops before anything goes; the
// looks outlive the components that use them (JUCE asserts otherwise, which
// fails the test), also with audio running and ticks being delivered.
TEST (VellamorEditorLife, OpensAndClosesRepeatedlyWhileAudioRunsAndTheTimerTicks)
{
    VellamorProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };

    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, 256);
                           juce::MidiBuffer midi;
                           juce::Random random (7);

                           while (running)
                           {
                               for (int ch = 0; ch < 2; ++ch)
                                   for (int i = 0; i < 256; ++i)
                                       buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

                               processor.processBlock (buffer, midi);
                               std::this_thread::sleep_for (std::chrono::milliseconds (2));
                           } });

    for (const bool withScene : { true, false, true })
    {
        SCOPED_TRACE (withScene);
        SceneArt art;

        if (! withScene)
            art.withhold ("bag");

        auto cache = art.install();
        auto editor = std::make_unique<VellamorEditor> (processor);
        EXPECT_EQ (editor->hasSceneArt(), withScene);

        // Let the real timer deliver a few ticks.
        const auto blocksBefore = processor.blocksProcessed.load();
        MessageLoop::runFor (150);
        EXPECT_GT (processor.blocksProcessed.load(), blocksBefore);

        if (withScene)
            EXPECT_GT (VellamorEditorInspector (*editor).sceneTime(), 0.0);
        else
            EXPECT_EQ (VellamorEditorInspector (*editor).sceneTime(), 0.0);

        editor.reset();
        MessageLoop::runFor (50);
        cache.reset();
    }

    running = false;
    audio.join();
}

TEST (VellamorEditorLife, TwoEditorsShareOneStoreAndEachRunsItsOwnScene)
{
    VellamorProcessor first, second;
    SceneArt art;
    auto cache = art.install();

    auto a = std::make_unique<VellamorEditor> (first);
    auto b = std::make_unique<VellamorEditor> (second);
    EXPECT_EQ (VellamorEditorInspector (*a).kit().store, VellamorEditorInspector (*b).kit().store);

    first.parameters.getParameter ("tilt")->setValueNotifyingHost (1.0f);
    a->tick (0.5f);
    b->tick (0.5f);
    EXPECT_GT (VellamorEditorInspector (*a).drawnTilt(), 0.9f);
    EXPECT_EQ (VellamorEditorInspector (*b).drawnTilt(), 0.0f);

    a.reset();
    b->tick (0.1f);
    b.reset();
}

} // namespace
