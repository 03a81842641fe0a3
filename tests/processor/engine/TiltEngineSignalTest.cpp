// The signal path measured from outside: transparency, the slope of the
// response, ramps, channel handling and independence from block sizes.

#include "tests/processor/engine/EngineTestSignals.h"
#include "tests/processor/engine/SpectrumMeter.h"
#include "tests/processor/engine/TiltEngineInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Fixed seed, so the noise and the random block splits repeat exactly from run to run, which the
// bit-identical checks depend on.
constexpr uint32_t seed = 20261213;

// Compares sizes first, then the raw bytes from index from to the end. This lets a test skip a
// settling prefix. Being bytewise, it tells -0.0 from 0.0.
bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b, size_t from = 0)
{
    return a.size() == b.size() && std::memcmp (a.data() + from, b.data() + from, (a.size() - from) * sizeof (float)) == 0;
}
} // namespace

//==============================================================================
TEST (TiltEngineSignal, ZeroTiltIsBitTransparent)
{
    // The engine starts at zero tilt after prepare. At every rate, output must equal input to the
    // bit, even when it is fed in random block lengths.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto input = makeNoise (0.9, 60000, seed);
        auto output = input;

        TiltEngine engine;
        engine.prepare (rate);
        processInRandomBlocks (engine, output, 1500, seed);

        EXPECT_TRUE (bitIdentical (output.left, input.left));
        EXPECT_TRUE (bitIdentical (output.right, input.right));
    }
}

TEST (TiltEngineSignal, ZeroTiltIsBitTransparentOnceARampBackHasEnded)
{
    const auto input = makeNoise (0.5, 48000, seed);
    auto output = input;

    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (1.5);
    processInBlocks (engine, output, 4800); // tilted, so shelf states hold history

    output = input;
    // Ramps from 1.5 back to zero while the shelves still hold history from the tilted block.
    engine.setTargetTilt (0.0);
    processInBlocks (engine, output, 512);

    // 300 control steps of 8 samples, plus the 8-sample gain ramp that follows.
    const size_t settled = 300 * 8 + 8;
    // Before sample 2408 the ramp is still audible. From 2408 on, the output must equal the input
    // exactly, so leftover shelf history must not leak into zero-tilt output.
    EXPECT_FALSE (bitIdentical (output.left, input.left));
    EXPECT_TRUE (bitIdentical (output.left, input.left, settled));
    EXPECT_TRUE (bitIdentical (output.right, input.right, settled));
}

TEST (TiltEngineSignal, NonFiniteSamplesComeOutAsZeroAndDoNotPoisonTheFilters)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    for (const double tilt : { 0.0, 2.0 })
    {
        SCOPED_TRACE (tilt);
        auto signal = makeNoise (0.5, 20000, seed);
        auto reference = signal;

        // The reference gets plain zeros where the other signal gets NaN, +inf and -inf.
        // Bit-identical outputs then show that non-finite input is treated exactly as zero, both
        // in the filters and in the analysis.
        for (size_t i = 0; i < 3; ++i)
        {
            signal.left[1000 + i] = bad[i];
            signal.right[5000 + i] = bad[i];
            reference.left[1000 + i] = 0.0f;
            reference.right[5000 + i] = 0.0f;
        }

        TiltEngine engine, referenceEngine;
        engine.prepare (48000);
        referenceEngine.prepare (48000);
        engine.setTilt (tilt);
        referenceEngine.setTilt (tilt);
        processInBlocks (engine, signal, 256);
        processInBlocks (referenceEngine, reference, 256);

        EXPECT_TRUE (bitIdentical (signal.left, reference.left));
        EXPECT_TRUE (bitIdentical (signal.right, reference.right));
        // At zero tilt the output is the input, so the replaced sample itself must come out as
        // zero.
        if (tilt == 0.0)
        {
            EXPECT_EQ (signal.left[1000], 0.0f);
        }
        // Equal pivots show that the spectrum analysis also saw zeros rather than the bad values.
        EXPECT_EQ (engine.getPivotLog2(), referenceEngine.getPivotLog2());
    }
}

// A tilt that is not a number, given as a jump or as a ramp target in the
// middle of a ramp, is ignored: the output is the same as without the call.
TEST (TiltEngineSignal, NonFiniteTiltsAreIgnored)
{
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (bad);
        auto signal = makeNoise (0.5, 12000, seed);
        auto reference = signal;

        TiltEngine engine, referenceEngine;
        // Both engines start the same ramp from 1 to -1. Only one then receives the non-finite
        // jump and target.
        for (auto* e : { &engine, &referenceEngine })
        {
            e->prepare (48000);
            e->setTilt (1.0);
            e->setTargetTilt (-1.0);
        }

        // Had either call been accepted, the ramp on this engine would differ and so would its
        // output.
        engine.setTilt (bad);
        engine.setTargetTilt (bad);
        processInBlocks (engine, signal, 256);
        processInBlocks (referenceEngine, reference, 256);

        EXPECT_TRUE (bitIdentical (signal.left, reference.left));
        EXPECT_TRUE (bitIdentical (signal.right, reference.right));
    }
}

//==============================================================================
TEST (TiltEngineSignal, ResponseSlopeIsTheTiltBetween250HzAnd4kHz)
{
    const double rates[] = { 44100, 48000, 96000 };
    // Tolerance is 6 % of the tilt plus 0.01 dB per octave; at tilt 2 that allows 0.13.
    const double tilts[] = { -2, -1, -0.5, 0.25, 1, 2 };

    for (const auto rate : rates)
    {
        for (const auto tilt : tilts)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, tilt " << tilt);
            TiltEngine engine;
            const SpectrumMeter meter (engine, rate, 1000.0, tilt);
            // 250 Hz to 4 kHz spans four octaves around the 1 kHz pivot.
            EXPECT_NEAR (meter.slopeDbPerOctave (250.0, 4000.0), tilt, 0.06 * std::abs (tilt) + 0.01);
            EXPECT_DOUBLE_EQ (engine.getPivotLog2(), std::log2 (1000.0)); // the quiet impulse left the pivot alone
        }
    }
}

TEST (TiltEngineSignal, ResponseAtTheDesignPoint)
{
    TiltEngine engine;
    const SpectrumMeter meter (engine, 48000, 1000.0, 1.0);

    // At tilt 1 the pivot sits near -0.3 dB. The 4 kHz to 250 Hz difference is 1 dB per octave
    // times four octaves, which gives 4 dB.
    EXPECT_NEAR (meter.gainDb (1000.0), -0.3, 0.1);
    EXPECT_NEAR (meter.gainDb (4000.0) - meter.gainDb (250.0), 4.0, 0.25);
    EXPECT_NEAR (meter.gainDb (1.0), -3.968375, 0.01); // make-up gain alone at DC
}

TEST (TiltEngineSignal, ResponseFollowsThePivot)
{
    // The same tilt about 250 Hz and about 4 kHz: the curves are the same shape,
    // four octaves apart.
    TiltEngine low, high;
    // At 96 kHz the highest frequency checked, 1000 × 16 = 16 kHz, stays well below the 48 kHz
    // Nyquist limit.
    const SpectrumMeter lowMeter (low, 96000, 250.0, 1.5);
    const SpectrumMeter highMeter (high, 96000, 4000.0, 1.5);

    // Multiplying by 16 is four octaves, the distance between the two pivots.
    for (const double f : { 62.5, 125.0, 250.0, 500.0, 1000.0 })
        EXPECT_NEAR (lowMeter.gainDb (f), highMeter.gainDb (f * 16.0), 0.05) << f;
}

//==============================================================================
TEST (TiltEngineSignal, OutputDoesNotDependOnBlockSizes)
{
    const auto input = makeNoise (0.7, 50000, seed);

    TiltEngine whole, pieces;
    for (auto* engine : { &whole, &pieces })
    {
        engine->prepare (48000);
        engine->setTilt (-1.3);
    }

    auto wholeOutput = input;
    auto piecesOutput = input;
    // One block of 50000 samples against random blocks. Exact equality of output and pivot
    // requires all counters, rings and ramps to carry across block edges.
    processInBlocks (whole, wholeOutput, static_cast<int> (input.size()));
    processInRandomBlocks (pieces, piecesOutput, 700, seed + 1);

    EXPECT_TRUE (bitIdentical (wholeOutput.left, piecesOutput.left));
    EXPECT_TRUE (bitIdentical (wholeOutput.right, piecesOutput.right));
    EXPECT_EQ (whole.getPivotLog2(), pieces.getPivotLog2());
}

TEST (TiltEngineSignal, TiltChangeRampsLinearlyAndEndsExactlyOnTarget)
{
    TiltEngine engine;
    engine.prepare (48000);
    const TiltEngineInspector inspector (engine);

    // Eight samples is one control step, so each call below advances the ramp by exactly one step.
    auto signal = makeSine (200.0, 0.5, 48000, 8);
    processInBlocks (engine, signal, 8);

    engine.setTargetTilt (1.0);
    double previousTilt = 0.0;

    // Three hundred steps of 1/300 each take the tilt from 0 to 1.
    for (int step = 1; step <= 300; ++step)
    {
        signal = makeSine (200.0, 0.5, 48000, 8);
        processInBlocks (engine, signal, 8);
        EXPECT_NEAR (inspector.currentTilt() - previousTilt, 1.0 / 300.0, 1e-12) << step;
        previousTilt = inspector.currentTilt();
    }

    // Exact equality: the last step must land on the target, not on an accumulated sum with
    // rounding error.
    EXPECT_EQ (inspector.currentTilt(), 1.0);
    EXPECT_EQ (inspector.tiltStepsLeft(), 0);

    // Re-targeting the same value does not restart anything.
    engine.setTargetTilt (1.0);
    EXPECT_EQ (inspector.tiltStepsLeft(), 0);
}

TEST (TiltEngineSignal, TiltChangeNeverJumps)
{
    // A full-scale swing from -2 to +2 mid-sine: no sample-to-sample step may
    // exceed what the sine itself does at the loudest gain on the way.
    const double rate = 48000, frequency = 100, amplitude = 0.25;
    auto signal = makeSine (frequency, amplitude, rate, 24000);

    TiltEngine engine;
    engine.prepare (rate);
    engine.setTilt (-2.0);
    processInBlocks (engine, signal, 4000);

    auto ramped = makeSine (frequency, amplitude, rate, 24000);
    // Swings the full range from -2 to 2 in blocks of 64 while the sine keeps playing.
    engine.setTargetTilt (2.0);
    processInBlocks (engine, ramped, 64);

    // Largest per-sample change of a sine, 2π f / rate × amplitude. Here that is 2π × 100 / 48000
    // × 0.25 ≈ 0.00327.
    const auto sineStep = 2.0 * 3.14159265 * frequency / rate * amplitude;
    double largestStep = 0.0;
    for (size_t i = 1; i < ramped.size(); ++i)
        largestStep = std::max (largestStep, static_cast<double> (std::abs (ramped.left[i] - ramped.left[i - 1])));

    EXPECT_LT (largestStep, sineStep * 2.5); // +6.3 dB make-up at -2 and a little shelf boost at 100 Hz
    // The lower bound of about 0.00098 catches output that has gone silent or been frozen.
    EXPECT_GT (largestStep, sineStep * 0.3);
}

TEST (TiltEngineSignal, FirstControlStepTakesItsGainAtOnceLaterOnesRampOverEightSamples)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (-2.0);
    const TiltEngineInspector inspector (engine);

    // High shelves pass settled DC untouched, so settled DC shows the make-up gain alone.
    std::vector<float> dc (48000, 0.01f);
    float* channels[] = { dc.data() };
    engine.process (channels, 1, 48000);
    // 6.34435 dB is a factor of about 2.076, the make-up gain at tilt -2.
    EXPECT_NEAR (dc.back() / 0.01, std::pow (10.0, 6.34435 / 20.0), 1e-5);

    TiltEngine fresh;
    fresh.prepare (48000);
    fresh.setTilt (-2.0);
    // After a single sample on a fresh engine the first control step has already run. Its gain is
    // taken at once, with no ramp from an earlier value.
    fresh.process (channels, 1, 1);
    EXPECT_EQ (TiltEngineInspector (fresh).previousGain(), TiltEngineInspector (fresh).makeupGain());

    // 48000 is a whole number of control steps: the next sample runs one.
    const auto before = inspector.makeupGain();
    engine.setTargetTilt (2.0);
    std::vector<float> more (8, 0.01f);
    float* next[] = { more.data() };
    engine.process (next, 1, 8);

    const auto after = inspector.makeupGain();
    ASSERT_NE (before, after);
    // Sample i gets before + (after - before) × (i + 1) / 8. So sample 0 is one eighth of the way,
    // and sample 7 lands exactly on after.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR (more[i] / 0.01, before + (after - before) * double (i + 1) * 0.125, 1e-5) << i;
}

//==============================================================================
TEST (TiltEngineSignal, MonoAnalysesLeftAloneAndRestsTheSecondChannel)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (1.0);
    const TiltEngineInspector inspector (engine);

    auto stereo = makeNoise (0.5, 10000, seed);
    processInBlocks (engine, stereo, 512, 2);
    // With stereo input, stage 0 of the second channel carries history.
    EXPECT_NE (inspector.shelfState (1, 0), 0.0);

    auto mono = makeNoise (0.5, 10000, seed + 1);
    const auto untouchedRight = mono.right;
    // One channel: only the left is analysed and filtered.
    processInBlocks (engine, mono, 512, 1);

    EXPECT_TRUE (bitIdentical (mono.right, untouchedRight));
    // Every stage of the second channel is back at rest, so a later stereo call starts that
    // channel cleanly.
    for (int k = 0; k < TiltEngine::numStages; ++k)
        EXPECT_EQ (inspector.shelfState (1, k), 0.0) << k;

    // The ring's second slot is cleared as well, so no stale samples from the stereo run remain.
    for (const auto value : inspector.ringRight())
        ASSERT_EQ (value, 0.0);
}

TEST (TiltEngineSignal, OnlyTheFirstTwoOfManyChannelsChange)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (2.0);

    auto a = makeNoise (0.5, 4096, seed);
    auto b = makeNoise (0.5, 4096, seed + 1);
    const auto third = b.left, fourth = b.right;
    const auto first = a.left;

    float* channels[] = { a.left.data(), a.right.data(), b.left.data(), b.right.data() };
    // Four channels are given; those after the second must come back unchanged.
    engine.process (channels, 4, 4096);

    EXPECT_FALSE (bitIdentical (a.left, first));
    EXPECT_TRUE (bitIdentical (b.left, third));
    EXPECT_TRUE (bitIdentical (b.right, fourth));
}

TEST (TiltEngineSignal, EmptyOrInvalidCallsChangeNothing)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (1.0);
    auto signal = makeNoise (0.5, 1001, seed);
    // 1001 is not a multiple of the 8-sample control step, so the counters sit mid-step and any
    // stray advance would show in the snapshot.
    processInBlocks (engine, signal, 1001);

    const TiltEngineInspector inspector (engine);
    const auto snapshot = [&inspector]
    {
        return std::vector<double> { double (inspector.ringPos()), double (inspector.hopCounter()), double (inspector.controlCountdown()), double (inspector.gainRampPos()), inspector.shelfState (0, 3), inspector.shelfState (1, 5) };
    };
    const auto before = snapshot();

    float sample = 0.5f;
    float* one[] = { &sample };
    // Zero samples, zero or negative channel counts, a null channel array and a negative sample
    // count must each return without touching state or the sample.
    engine.process (one, 1, 0);
    engine.process (one, 0, 1);
    engine.process (one, -3, 1);
    engine.process (nullptr, 2, 64);
    engine.process (one, 1, -5);

    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (sample, 0.5f);

    TiltEngine unprepared;
    // An engine that was never prepared must leave the buffer as it is.
    unprepared.process (one, 1, 1);
    EXPECT_EQ (sample, 0.5f);
}
