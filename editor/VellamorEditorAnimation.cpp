#include "editor/VellamorEditor.h"

// The scene animation, one tick about 30 times a second on the message
// thread: the shown tilt eases towards the parameter, the face follows it,
// the output level drives a follower, and the bag swings as a damped
// pendulum, kicked when the tilt reaches an end and on transients near the
// ends. Only what moved is repainted.

namespace
{
// Moves current towards target with time constant tau (seconds) over dt,
// and lands on target exactly once within 0.001, so that a value arrives
// and stops changing (and stops being repainted).
float approachExp (float current, float target, float dt, float tau)
{
    const auto next = current + (target - current) * (1.0f - std::exp (-dt / tau));
    return std::abs (target - next) < 0.001f ? target : next;
}

float smoothStep01 (float edge0, float edge1, float x)
{
    const auto u = (x - edge0) / (edge1 - edge0);
    const auto clamped = u < 0.0f ? 0.0f : juce::jmin (1.0f, u);
    return clamped * clamped * (3.0f - 2.0f * clamped);
}

constexpr float tiltTimeConstant = 0.12f; // seconds
constexpr float endThreshold = 0.97f;     // |shown tilt| counted as an end
constexpr float endKick = 34.0f;          // degrees per second
constexpr float transientKick = 14.0f;    // degrees per second at full drive
constexpr double transientKickGap = 0.3;  // seconds of scene time between kicks
constexpr int ticksBeforeIdle = 6;        // ticks without a block before the level is ignored
constexpr float bagLimitDegrees = 9.0f;

// A pendulum of 0.9 Hz with a damping ratio of 0.15: stiffness (2 pi 0.9)^2
// and damping 2 * 0.15 * 2 pi 0.9, per second.
constexpr float bagStiffness = 31.977518f;
constexpr float bagDamping = 1.6964601f;

// The bag rests once it is this close to still: 0.05 degrees and 0.05
// degrees times 2 pi 0.9 per second.
constexpr float restAngle = 0.05f;
constexpr float restVelocity = 0.28274333f;

// Repaint the bag only for visible movement, in degrees.
constexpr float bagRepaintStep = 0.02f;
} // namespace

float VellamorEditor::takeTimeStep (double nowMs)
{
    // A stalled message thread must not make the pendulum jump, nor two
    // timer events in quick succession stall it.
    const auto dt = lastTickMs > 0.0 ? (float) juce::jlimit (0.001, 0.1, (nowMs - lastTickMs) * 0.001)
                                     : 1.0f / 30.0f;
    lastTickMs = nowMs;
    return dt;
}

VellamorEditor::Repaints VellamorEditor::tick (float dt)
{
    sceneTime += dt;

    // Taken on every tick so that the audio thread's next block starts from
    // 0 and each tick sees the loudest block since the previous one.
    const auto level = processorRef.outputLevel.exchange (0.0f);

    if (! hasSceneArt())
        return {};

    const auto blocks = processorRef.blocksProcessed.load();
    idleTicks = blocks == lastBlockCount ? juce::jmin (idleTicks + 1, 1000) : 0;
    lastBlockCount = blocks;

    shownTilt = approachExp (shownTilt, 2.0f * normalisedTilt() - 1.0f, dt, tiltTimeConstant);
    faceIndex = faceIndexFor (shownTilt, faceIndex);

    // The drive runs from 0 at -42 dBFS to 1 at -12 dBFS, and is 0 while no
    // audio runs.
    const auto decibels = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -100.0f) : -100.0f;
    const auto drive = idleTicks > ticksBeforeIdle || decibels <= -60.0f ? 0.0f
                                                                         : juce::jlimit (0.0f, 1.0f, (decibels + 42.0f) / 30.0f);

    levelEnvelope = approachExp (levelEnvelope, drive, dt, drive > levelEnvelope ? 0.04f : 0.18f);
    levelAverage = drive > 0.0f ? approachExp (levelAverage, drive, dt, 0.35f) : 0.0f;

    // The bag swings away from the end the bed tips towards.
    const auto amount = std::abs (shownTilt);
    const auto atEndNow = amount >= endThreshold;
    const auto endDirection = shownTilt < 0.0f ? 1.0f : -1.0f;

    if (atEndNow && ! atEnd)
        bagVelocity += endKick * endDirection;

    atEnd = atEndNow;

    // Near an end, a jump in level above its slow average pushes the bag,
    // along its swing when it already swings.
    const auto nearEnd = smoothStep01 (0.85f, 1.0f, amount);

    if (nearEnd > 0.0f && drive > levelAverage + 0.12f && sceneTime - lastKickTime > transientKickGap)
    {
        lastKickTime = sceneTime;
        const auto direction = std::abs (bagVelocity) > 1.0f ? (bagVelocity > 0.0f ? 1.0f : -1.0f) : endDirection;
        bagVelocity += juce::jmax (drive, levelEnvelope) * direction * transientKick * nearEnd;
    }

    if (bagAngle != 0.0f || bagVelocity != 0.0f)
    {
        // Four semi-implicit Euler steps per tick keep the swing stable at
        // the longest step of 0.1 s.
        const auto h = dt * 0.25f;

        for (int step = 0; step < 4; ++step)
        {
            bagVelocity += (-bagStiffness * bagAngle - bagDamping * bagVelocity) * h;
            bagAngle = juce::jlimit (-bagLimitDegrees, bagLimitDegrees, bagAngle + bagVelocity * h);
        }

        if (std::abs (bagAngle) < restAngle && std::abs (bagVelocity) < restVelocity)
            bagAngle = bagVelocity = 0.0f;
    }

    const auto tiltLayersMoved = shownTilt != drawnTilt || faceIndex != drawnFace;
    const auto bagMoved = std::abs (bagAngle - drawnBagAngle) > bagRepaintStep || (bagAngle == 0.0f && drawnBagAngle != 0.0f);

    Repaints repaints;

    // The old and the new place of everything that moved. The tilt layers go
    // first, so the bag's region below is taken at the new drawn tilt; the
    // tube's old place at the old bag angle is already in this one.
    if (tiltLayersMoved)
    {
        auto region = tiltLayerBounds (drawnTilt).getUnion (holeBounds (drawnTilt));
        drawnTilt = shownTilt;
        drawnFace = faceIndex;
        region = region.getUnion (tiltLayerBounds (drawnTilt)).getUnion (holeBounds (drawnTilt));

        repaints.tiltLayers = region;
        repaintDesignArea (region);
    }

    placeWheelDial();

    if (bagMoved)
    {
        auto region = bagLayerBounds (drawnTilt, drawnBagAngle);
        drawnBagAngle = bagAngle;
        region = region.getUnion (bagLayerBounds (drawnTilt, drawnBagAngle));

        repaints.bag = region;
        repaintDesignArea (region);
    }

    return repaints;
}
