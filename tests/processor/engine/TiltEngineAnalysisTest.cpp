// The spectral-centre analysis measured from outside: where the pivot goes
// for signals whose K-weighted centre is known, how it is clamped, seeded and
// averaged, and what silence does.

#include "tests/processor/engine/EngineTestSignals.h"
#include "tests/processor/engine/TiltEngineInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
constexpr uint32_t seed = 424242;
constexpr double twoPi = 6.283185307179586476925286766559005768;
const double log2Of40 = std::log2 (40.0), log2Of8000 = std::log2 (8000.0), log2Of1000 = std::log2 (1000.0);

// K-weighting power at 48 kHz from the coefficients the broadcast standard
// tabulates, independent of the engine's own design code.
double kWeightAt48k (double frequency)
{
    const auto power = [] (double b0, double b1, double b2, double a1, double a2, double f)
    {
        const auto z = std::polar (1.0, -twoPi * f / 48000.0);
        return std::norm ((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z));
    };
    return power (1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585, frequency) * power (1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621, frequency);
}

// Equal tones: each contributes its weighted power at its own log2 frequency.
double expectedCentreLog2 (const std::vector<double>& tones)
{
    double total = 0.0, moment = 0.0;
    for (const auto f : tones)
    {
        total += kWeightAt48k (f);
        moment += kWeightAt48k (f) * std::log2 (f);
    }
    return moment / total;
}

// Tones on exact bin centres of the 48 kHz frame, so leakage is symmetric.
std::vector<double> binCentredTones (double low, double high, double spacingOctaves)
{
    std::vector<double> tones;
    for (double f = low; f <= high; f *= std::exp2 (spacingOctaves))
        tones.push_back (std::round (f / (48000.0 / 8192.0)) * (48000.0 / 8192.0));
    return tones;
}

double runAndGetPivotLog2 (const StereoSignal& source, int channels = 2)
{
    TiltEngine engine;
    engine.prepare (48000);
    auto signal = source;
    processInBlocks (engine, signal, 480, channels);
    return engine.getPivotLog2();
}
} // namespace

TEST (TiltEngineAnalysis, PivotSettlesOnTheWeightedCentreOfKnownSignals)
{
    const struct
    {
        const char* name;
        std::vector<double> tones;
    } cases[] = {
        { "sine 1 kHz", binCentredTones (1000, 1000, 1) },
        { "sine 300 Hz", binCentredTones (300, 300, 1) },
        { "sine 5 kHz", binCentredTones (5000, 5000, 1) },
        { "tones 100 Hz..2 kHz", binCentredTones (100, 2000, 1.0 / 3.0) },
        { "tones 500 Hz..10 kHz", binCentredTones (500, 10000, 1.0 / 6.0) },
        { "tones 60 Hz..16 kHz", binCentredTones (60, 16000, 1.0 / 3.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto signal = makeTones (c.tones, 0.3 / std::sqrt (double (c.tones.size())), 48000, 48000 * 4, seed);
        EXPECT_NEAR (runAndGetPivotLog2 (signal), expectedCentreLog2 (c.tones), 0.01);
    }
}

TEST (TiltEngineAnalysis, PivotIsClampedTo40HzAnd8kHz)
{
    EXPECT_DOUBLE_EQ (runAndGetPivotLog2 (makeSine (24, 0.5, 48000, 48000 * 3)), log2Of40);
    EXPECT_DOUBLE_EQ (runAndGetPivotLog2 (makeSine (12000, 0.5, 48000, 48000 * 3)), log2Of8000);
}

TEST (TiltEngineAnalysis, MonoMeasuresTheLeftChannelAlone)
{
    auto signal = makeSine (600, 0.5, 48000, 48000 * 2);
    signal.right = makeSine (6000, 0.5, 48000, 48000 * 2).right; // ignored in mono
    EXPECT_NEAR (std::exp2 (runAndGetPivotLog2 (signal, 1)), 600.0, 6.0);
}

TEST (TiltEngineAnalysis, FirstMeasurementJumpsALaterOneIsFollowedSlowly)
{
    TiltEngine engine;
    engine.prepare (48000);
    const TiltEngineInspector inspector (engine);
    EXPECT_FALSE (engine.hasPivot());
    EXPECT_DOUBLE_EQ (engine.getPivotLog2(), log2Of1000);

    // The first frame runs one hop in and sets all three pivot values at once.
    auto first = makeSine (2000, 0.5, 48000, 2048);
    processInBlocks (engine, first, 2048);
    EXPECT_TRUE (engine.hasPivot());
    EXPECT_NEAR (engine.getPivotLog2(), 1.0 + log2Of1000, 0.01);
    EXPECT_EQ (engine.getPivotLog2(), inspector.pivotTargetLog2());

    // A new centre two octaves down: the pivot glides, at most 4 octaves/s,
    // with a 0.5 s time constant.
    auto second = makeSine (500, 0.5, 48000, 4800);
    processInBlocks (engine, second, 480);
    EXPECT_GT (engine.getPivotLog2(), log2Of1000 - 0.5);

    auto rest = makeSine (500, 0.5, 48000, 48000 * 8);
    processInBlocks (engine, rest, 480);
    EXPECT_NEAR (std::exp2 (engine.getPivotLog2()), 500.0, 5.0);
}

TEST (TiltEngineAnalysis, SeededPivotIsOnlyRetargetedByMeasurement)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setPivotHz (4000.0);
    const TiltEngineInspector inspector (engine);

    auto signal = makeSine (1000, 0.5, 48000, 2048);
    processInBlocks (engine, signal, 2048);

    EXPECT_NEAR (inspector.pivotTargetLog2(), log2Of1000, 0.01);
    EXPECT_NEAR (engine.getPivotLog2(), std::log2 (4000.0), 0.01); // moved by the follower only
}

TEST (TiltEngineAnalysis, SilenceAndNearSilenceNeverMoveThePivot)
{
    for (const double amplitude : { 0.0, 1.0e-5 })
    {
        SCOPED_TRACE (amplitude);
        TiltEngine engine;
        engine.prepare (48000);
        auto quiet = makeSine (200, amplitude, 48000, 48000 * 2);
        processInBlocks (engine, quiet, 512);
        EXPECT_FALSE (engine.hasPivot());
        EXPECT_EQ (engine.getPivotLog2(), log2Of1000);
        EXPECT_FALSE (TiltEngineInspector (engine).haveSpectrum());
    }

    // After a measurement, silence holds the last target.
    TiltEngine engine;
    engine.prepare (48000);
    auto tone = makeSine (3000, 0.5, 48000, 48000);
    processInBlocks (engine, tone, 512);
    auto fadeOut = makeSine (100, 0.0, 48000, 8192 + 2048); // until no frame holds any of the tone
    processInBlocks (engine, fadeOut, 512);
    const auto measured = TiltEngineInspector (engine).pivotTargetLog2();
    auto silence = makeSine (100, 0.0, 48000, 48000 * 2);
    processInBlocks (engine, silence, 512);
    EXPECT_EQ (TiltEngineInspector (engine).pivotTargetLog2(), measured);
}

TEST (TiltEngineAnalysis, RunningMeanTurnsExponentialAfterItsLength)
{
    const struct
    {
        double rate;
        int frames;
    } cases[] = { { 48000, 47 }, { 44100, 43 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TiltEngine engine;
        engine.prepare (c.rate);
        const TiltEngineInspector inspector (engine);

        auto noise = makeNoise (0.3, static_cast<size_t> (inspector.hopSize()) * 70, seed);
        processInBlocks (engine, noise, inspector.hopSize());
        EXPECT_EQ (inspector.framesAveraged(), c.frames);
    }
}

TEST (TiltEngineAnalysis, SeedingAcceptsOnlyPositiveFiniteFrequenciesAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double hz;
        bool accepted;
        double pivotLog2;
    } cases[] = {
        { 20, true, log2Of40 },
        { 20000, true, log2Of8000 },
        { 440, true, std::log2 (440.0) },
        { 0, false, log2Of1000 },
        { -5, false, log2Of1000 },
        { nan, false, log2Of1000 },
        { inf, false, log2Of1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        TiltEngine engine;
        engine.prepare (48000);
        engine.setPivotHz (c.hz);
        EXPECT_EQ (engine.hasPivot(), c.accepted);
        EXPECT_DOUBLE_EQ (engine.getPivotLog2(), c.pivotLog2);
        EXPECT_DOUBLE_EQ (TiltEngineInspector (engine).pivotTargetLog2(), c.pivotLog2);
    }
}

TEST (TiltEngineAnalysis, PrepareForgetsThePivot)
{
    TiltEngine engine;
    engine.prepare (48000);
    engine.setPivotHz (300);
    engine.prepare (96000);
    EXPECT_FALSE (engine.hasPivot());
    EXPECT_DOUBLE_EQ (engine.getPivotLog2(), log2Of1000);
}
