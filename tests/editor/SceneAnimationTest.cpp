// The scene animation driven by explicit time steps: the timer's step, the
// easing of the tilt and its exact arrival, end kicks once per arrival,
// transient kicks near the ends and their 0.3 s gap, the pendulum's limits
// and exact rest, the level drive and the idle rule, that a tick repaints
// exactly the regions whose pixels change, and that nothing but the ticks
// asks the window for repaints.

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include <gtest/gtest.h>

namespace
{
constexpr float frame = 1.0f / 30.0f;

// The RMS of a level in dB of full scale.
float rmsAt (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

class SceneAnimation : public testing::Test
{
protected:
    EditorHarness h;
    VellamorEditor& editor = h.open();
    VellamorEditorInspector inspect = h.inspect();

    /** Ticks for about this long, with an audio block of this RMS before each
        tick when rms is not negative.
    */
    void run (float seconds, float rms = -1.0f, float dt = frame)
    {
        for (float elapsed = 0.0f; elapsed < seconds; elapsed += dt)
        {
            if (rms >= 0.0f)
                h.audioBlock (rms);

            editor.tick (dt);
        }
    }

    /** Holds the scene still at the parameter's current tilt. */
    void settleAtParameter()
    {
        inspect.pose (h.sceneTilt(), 0.0f);
    }
};

/** Stands in for the native window around a visible editor: collects the
    repaint requests that reach the top of the component tree, which a
    window's peer would paint as its next frame.
*/
class WindowStandIn : public juce::Component
{
public:
    explicit WindowStandIn (juce::Component& content)
    {
        setCachedComponentImage (requests = new Requests());
        setBounds (content.getBounds());
        addAndMakeVisible (content);
        setVisible (true);
        requests->areas.clear();
    }

    struct Requests : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        void releaseResources() override {}
        bool invalidateAll() override { return invalidate (areas.getBounds()); }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return false;
        }

        juce::RectangleList<int> areas;
    };

    Requests* requests = nullptr; // owned by the component
};

//==============================================================================
// The timer's step: 1/30 s for the first tick, then the time since the
// previous tick within 1 ms and 100 ms.
TEST_F (SceneAnimation, TimeStepIsClampedAndStartsAtOneFrame)
{
    const struct
    {
        double nowMs;
        float dt;
    } ticks[] = {
        { 1000.0, 0.033333335f },
        { 6000.0, 0.1f },
        { 6000.2, 0.001f },
        { 6050.2, 0.05f },
        { 6050.2, 0.001f },
    };

    for (const auto& t : ticks)
    {
        SCOPED_TRACE (t.nowMs);
        EXPECT_FLOAT_EQ (inspect.takeTimeStep (t.nowMs), t.dt);
        EXPECT_EQ (inspect.lastTickMs(), t.nowMs);
    }
}

TEST_F (SceneAnimation, TimerCallbackTicksTheScene)
{
    inspect.sceneTimer().timerCallback();
    EXPECT_FLOAT_EQ ((float) inspect.sceneTime(), 1.0f / 30.0f);
    EXPECT_GT (inspect.lastTickMs(), 0.0);
}

//==============================================================================
// Easing: a time constant of 0.12 s, and an exact arrival after which the
// tilt layers are not repainted again.
TEST_F (SceneAnimation, ShownTiltEasesAndArrivesExactly)
{
    h.setTilt (2.0f);

    for (int i = 0; i < 4; ++i)
        editor.tick (0.03f);

    EXPECT_NEAR (inspect.shownTilt(), 1.0f - std::exp (-1.0f), 0.002f);
    EXPECT_EQ (inspect.drawnTilt(), inspect.shownTilt());

    int ticks = 0;

    while (inspect.shownTilt() != 1.0f && ticks < 100)
    {
        const auto before = inspect.shownTilt();
        editor.tick (frame);
        EXPECT_GT (inspect.shownTilt(), before);
        ++ticks;
    }

    EXPECT_EQ (inspect.shownTilt(), 1.0f);
    EXPECT_EQ (inspect.drawnTilt(), 1.0f);
    EXPECT_EQ (inspect.drawnFace(), 5);
    EXPECT_LT (ticks, 40);

    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (editor.tick (frame).tiltLayers.isEmpty());
}

//==============================================================================
// End kicks: 34 degrees per second away from the end, once per arrival.
TEST_F (SceneAnimation, ReachingAnEndKicksTheBagOnce)
{
    const struct
    {
        float dbPerOctave, approachFrom, kick;
    } ends[] = {
        { 2.0f, 0.9695f, -34.0f },
        { -2.0f, -0.9695f, 34.0f },
    };

    for (const auto& end : ends)
    {
        SCOPED_TRACE (end.dbPerOctave);
        h.setTilt (end.dbPerOctave);
        inspect.pose (end.approachFrom, 0.0f);

        // A short step crosses 0.97 with hardly any swing yet.
        editor.tick (0.004f);
        ASSERT_GE (std::abs (inspect.shownTilt()), 0.97f);
        EXPECT_TRUE (inspect.atEnd());
        EXPECT_NEAR (inspect.bagVelocity(), end.kick, 0.5f);

        // Staying at the end: the swing dies out and the bag rests for good.
        run (12.0f);
        EXPECT_EQ (inspect.bagAngle(), 0.0f);
        EXPECT_EQ (inspect.bagVelocity(), 0.0f);
        run (2.0f);
        EXPECT_EQ (inspect.bagAngle(), 0.0f);
        EXPECT_EQ (inspect.bagVelocity(), 0.0f);
    }
}

TEST_F (SceneAnimation, LeavingAnEndAndComingBackKicksAgain)
{
    h.setTilt (2.0f);
    run (12.0f);
    ASSERT_EQ (inspect.bagVelocity(), 0.0f);

    h.setTilt (0.0f);
    run (2.0f);
    EXPECT_FALSE (inspect.atEnd());
    EXPECT_EQ (inspect.bagVelocity(), 0.0f);

    h.setTilt (2.0f);
    float fastest = 0.0f;

    for (int i = 0; i < 30; ++i)
    {
        editor.tick (frame);
        fastest = juce::jmin (fastest, inspect.bagVelocity());
    }

    EXPECT_LT (fastest, -25.0f);
}

//==============================================================================
// The pendulum: the angle never leaves +-9 degrees, and the bag rests at
// exactly 0 on the first tick that ends within the rest thresholds.
TEST_F (SceneAnimation, BagStaysWithinNineDegreesAndRestsExactly)
{
    for (const auto push : { 500.0f, -500.0f, 34.0f, 3.0f })
    {
        SCOPED_TRACE (push);
        inspect.pose (0.0f, 0.0f);
        inspect.bagVelocity() = push;

        bool reachedLimit = false;
        int ticks = 0;

        while ((inspect.bagAngle() != 0.0f || inspect.bagVelocity() != 0.0f) && ticks < 1000)
        {
            const auto repaints = editor.tick (frame);
            ++ticks;

            const auto angle = inspect.bagAngle();
            const auto velocity = inspect.bagVelocity();
            EXPECT_LE (std::abs (angle), 9.0f);
            reachedLimit = reachedLimit || std::abs (angle) == 9.0f;

            const auto resting = angle == 0.0f && velocity == 0.0f;
            EXPECT_TRUE (resting || std::abs (angle) >= 0.05f || std::abs (velocity) >= 0.28274333f);

            // The tick that brings the bag to rest repaints it once more.
            if (resting)
            {
                EXPECT_FALSE (repaints.bag.isEmpty());
                EXPECT_EQ (inspect.drawnBagAngle(), 0.0f);
            }
        }

        EXPECT_LT (ticks, 1000);
        EXPECT_EQ (reachedLimit, std::abs (push) > 100.0f);
        EXPECT_TRUE (editor.tick (frame).bag.isEmpty());
    }
}

//==============================================================================
// The level drive: 0 at -42 dBFS and below, 1 at -12 dBFS and above, linear
// in dB between; silence counts as -100 dB.
TEST_F (SceneAnimation, SteadyLevelDrivesTheFollowersToItsDrive)
{
    const struct
    {
        float rms;
        float drive;
    } levels[] = {
        { 1.0f, 1.0f },
        { rmsAt (-6.0f), 1.0f },
        { rmsAt (-12.0f), 1.0f },
        { rmsAt (-27.0f), 0.5f },
        { rmsAt (-39.0f), 0.1f },
        { rmsAt (-42.0f), 0.0f },
        { rmsAt (-59.0f), 0.0f },
        { rmsAt (-80.0f), 0.0f },
        { 0.0f, 0.0f },
    };

    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.rms);
        run (4.0f, level.rms);
        EXPECT_NEAR (inspect.levelEnvelope(), level.drive, 1e-4f);
        EXPECT_NEAR (inspect.levelAverage(), level.drive, 1e-4f);
        EXPECT_EQ (inspect.idleTicks(), 0);
    }
}

TEST_F (SceneAnimation, EveryTickTakesTheOutputLevel)
{
    h.processor.outputLevel = 0.3f;
    editor.tick (frame);
    EXPECT_EQ (h.processor.outputLevel.load(), 0.0f);
}

// Audio counts as stopped after six ticks without a block: the drive drops to
// 0, the average with it at once, the envelope decays. Until the first block
// after opening, the level is ignored.
TEST_F (SceneAnimation, LevelIsIgnoredWithoutAudioBlocks)
{
    h.processor.outputLevel = 1.0f;
    editor.tick (frame);
    EXPECT_EQ (inspect.levelEnvelope(), 0.0f);
    EXPECT_EQ (inspect.idleTicks(), 1000);

    h.audioBlock (1.0f);
    editor.tick (frame);
    EXPECT_EQ (inspect.idleTicks(), 0);
    EXPECT_GT (inspect.levelAverage(), 0.0f);

    for (int idle = 1; idle <= 6; ++idle)
    {
        SCOPED_TRACE (idle);
        const auto average = inspect.levelAverage();
        h.processor.outputLevel = 1.0f;
        editor.tick (frame);
        EXPECT_EQ (inspect.idleTicks(), idle);
        EXPECT_GT (inspect.levelAverage(), average);
    }

    const auto envelope = inspect.levelEnvelope();
    h.processor.outputLevel = 1.0f;
    editor.tick (frame);
    EXPECT_EQ (inspect.idleTicks(), 7);
    EXPECT_EQ (inspect.levelAverage(), 0.0f);
    EXPECT_LT (inspect.levelEnvelope(), envelope);
    EXPECT_GT (inspect.levelEnvelope(), 0.0f);
}

//==============================================================================
// Transient kicks near an end: a jump of the drive above its slow average
// pushes the bag by up to 14 degrees per second, scaled by how near the end
// the tilt is, along its swing when it swings, at most once per 0.3 s.
TEST (SceneTransients, KickScalesWithNearnessToAnEndAndFollowsTheSwing)
{
    const struct
    {
        const char* what;
        float dbPerOctave;
        float startVelocity;
        float startEnvelope;
        float rms;
        float kick; // change of velocity in degrees per second
    } cases[] = {
        { "bright end", 2.0f, 0.0f, 0.0f, rmsAt (-12.0f), -14.0f },
        { "dark end", -2.0f, 0.0f, 0.0f, rmsAt (-12.0f), 14.0f },
        { "half way into the zone", 1.85f, 0.0f, 0.0f, rmsAt (-12.0f), -7.0f },
        { "edge of the zone", 1.7f, 0.0f, 0.0f, rmsAt (-12.0f), 0.0f },
        { "outside the zone", 1.0f, 0.0f, 0.0f, rmsAt (-12.0f), 0.0f },
        { "along a swing", 2.0f, 5.0f, 0.0f, rmsAt (-12.0f), 14.0f },
        { "slow swing ignored", 2.0f, 0.5f, 0.0f, rmsAt (-12.0f), -14.0f },
        { "envelope above the drive", 2.0f, 0.0f, 1.0f, rmsAt (-27.0f), -14.0f },
        { "jump too small", 2.0f, 0.0f, 0.0f, rmsAt (-39.0f), 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorHarness h;
        h.setTilt (c.dbPerOctave);
        auto& editor = h.open();
        auto inspect = h.inspect();
        inspect.pose (h.sceneTilt(), 0.0f);
        inspect.bagVelocity() = c.startVelocity;
        inspect.levelEnvelope() = c.startEnvelope;

        // A short step, so that the pendulum hardly changes the velocity.
        h.audioBlock (c.rms);
        editor.tick (0.001f);

        EXPECT_NEAR (inspect.bagVelocity() - c.startVelocity, c.kick, 0.1f);
        EXPECT_EQ (inspect.lastKickTime() == inspect.sceneTime(), c.kick != 0.0f);
    }
}

TEST_F (SceneAnimation, TransientKicksAreAtLeastThreeTenthsOfASecondApart)
{
    h.setTilt (2.0f);
    settleAtParameter();

    h.audioBlock (1.0f);
    editor.tick (0.001f);
    EXPECT_NEAR (inspect.bagVelocity(), -14.0f, 0.1f);

    // Silence resets the average; a second jump within 0.3 s does not kick.
    h.audioBlock (0.0f);
    editor.tick (0.1f);
    h.audioBlock (0.0f);
    editor.tick (0.1f);
    auto before = inspect.bagVelocity();
    h.audioBlock (1.0f);
    editor.tick (0.001f);
    EXPECT_NEAR (inspect.bagVelocity(), before, 0.2f);
    EXPECT_NEAR (inspect.lastKickTime(), 0.001, 1e-9);

    // After 0.3 s the next jump kicks along the swing, which has turned by
    // now (a 0.9 Hz swing reverses after about 0.28 s).
    h.audioBlock (0.0f);
    editor.tick (0.15f);
    before = inspect.bagVelocity();
    ASSERT_GT (std::abs (before), 1.0f);
    h.audioBlock (1.0f);
    editor.tick (0.001f);
    EXPECT_NEAR (inspect.bagVelocity() - before, before > 0.0f ? 14.0f : -14.0f, 0.2f);
}

//==============================================================================
// With incomplete art a tick only advances the clock and takes the level.
TEST (SceneAnimationFallback, TickOnlyAdvancesTimeAndTakesTheLevel)
{
    EditorHarness h;
    h.art.withhold ("face4");
    auto& editor = h.open();
    auto inspect = h.inspect();

    h.setTilt (2.0f);
    h.audioBlock (1.0f);
    const auto repaints = editor.tick (0.05f);

    EXPECT_TRUE (repaints.tiltLayers.isEmpty());
    EXPECT_TRUE (repaints.bag.isEmpty());
    EXPECT_FLOAT_EQ ((float) inspect.sceneTime(), 0.05f);
    EXPECT_EQ (h.processor.outputLevel.load(), 0.0f);
    EXPECT_EQ (inspect.shownTilt(), 0.0f);
    EXPECT_EQ (inspect.idleTicks(), 1000);
    EXPECT_EQ (inspect.levelEnvelope(), 0.0f);
}

//==============================================================================
// Repaints: nothing when nothing moved (the dial is still placed), and
// otherwise regions that hold every pixel the tick changed.
TEST_F (SceneAnimation, StillSceneRepaintsNothingButPlacesTheDial)
{
    inspect.wheelDial().setBounds (0, 0, 5, 5);
    const auto repaints = editor.tick (frame);

    EXPECT_TRUE (repaints.tiltLayers.isEmpty());
    EXPECT_TRUE (repaints.bag.isEmpty());
    EXPECT_EQ (inspect.wheelDial().getBounds(), juce::Rectangle<int> (462, 226, 91, 108));
}

// A host moving "tilt" 100 times a second between the scene's 30 ticks: the
// window gets repaint requests only from ticks and only inside the regions
// each tick reports, so it paints no frame beyond the ticks and nothing
// beyond what they ask for. Once the scene is still, nothing at all.
TEST_F (SceneAnimation, OnlyTicksAskTheWindowForRepaintsWhileTheHostAutomates)
{
    editor.setSize (900, 600);
    WindowStandIn window (editor);
    auto& requested = window.requests->areas;
    int hostStepsWithRequests = 0, ticksBeyondTheirRegions = 0, ticksWithRepaint = 0;

    // Units of 1/300 s: the host every 3, the scene's timer every 10; the
    // tilt sweeps from one end to the other and back in 4 s, twice over.
    for (int now = 1; now <= 2400; ++now)
    {
        if (now % 3 == 0)
        {
            const auto phase = (float) (now % 1200) / 1200.0f;
            h.setTilt (phase < 0.5f ? -2.0f + 8.0f * phase : 6.0f - 8.0f * phase);
            hostStepsWithRequests += requested.isEmpty() ? 0 : 1;
            requested.clear();
        }

        if (now % 10 == 0)
        {
            const auto repaints = editor.tick (frame);
            juce::RectangleList<int> reported;
            reported.add (editor.windowAreaFor (repaints.tiltLayers));
            reported.add (editor.windowAreaFor (repaints.bag));

            for (const auto& r : requested)
                ticksBeyondTheirRegions += reported.containsRectangle (r) ? 0 : 1;

            ticksWithRepaint += reported.isEmpty() ? 0 : 1;
            requested.clear();
        }
    }

    EXPECT_EQ (hostStepsWithRequests, 0);
    EXPECT_EQ (ticksBeyondTheirRegions, 0);
    EXPECT_GT (ticksWithRepaint, 200);

    h.setTilt (0.5f);
    settleAtParameter();
    editor.tick (frame); // puts the dial over the wheel's new place
    requested.clear();

    for (int i = 0; i < 10; ++i)
        editor.tick (frame);

    EXPECT_TRUE (requested.isEmpty()) << requested.getBounds().toString();
}

TEST_F (SceneAnimation, TickRepaintsExactlyWherePixelsChange)
{
    auto before = h.render (600, 400);
    int ticksWithRepaint = 0;

    const auto step = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        const auto repaints = editor.tick (frame);
        const auto after = h.render (600, 400);

        juce::RectangleList<int> repainted;
        repainted.addWithoutMerging (editor.windowAreaFor (repaints.tiltLayers));
        repainted.addWithoutMerging (editor.windowAreaFor (repaints.bag));

        EXPECT_EQ (RenderCheck::countChangesOutside (before, after, repainted), 0);

        if (repainted.isEmpty())
            EXPECT_EQ (RenderCheck::countChanges (before, after), 0);
        else
            ++ticksWithRepaint;

        before = after;
    };

    h.setTilt (2.0f);

    for (int i = 0; i < 40; ++i)
    {
        h.audioBlock (i % 12 == 0 ? 1.0f : 0.01f);
        step ("towards the bright end with transients");
    }

    h.setTilt (-0.6f);

    for (int i = 0; i < 25; ++i)
        step ("back towards the dark side while the bag swings");

    EXPECT_GT (ticksWithRepaint, 30);
}

} // namespace
