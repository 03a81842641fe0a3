// The spectral-centre analysis measured from outside: where the pivot goes
// for signals whose K-weighted centre is known, how it is clamped, seeded and
// averaged, and what silence does.

#include "tests/processor/engine/EngineTestSignals.h"
#include "tests/processor/engine/TiltEngineInspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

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

// Music-like material whose centre keeps moving, so that a run which missed
// some frames drifts apart from one that saw them all: three voices of six
// harmonics gliding an octave up and back every 6 s, a bass note and noise.
StereoSignal glidingChord (double rate, size_t numSamples)
{
    auto s = makeNoise (0.02, numSamples, seed);
    double phase[3] = {};

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        const auto glide = std::exp2 (0.5 - 0.5 * std::cos (twoPi * t / 6.0));
        double chord = 0.0;

        for (int v = 0; v < 3; ++v)
        {
            phase[v] += twoPi * 300.0 * (1.0 + 0.25 * v) * glide / rate;
            for (int h = 1; h <= 6; ++h)
                chord += std::sin (phase[v] * h) / (4.0 * h);
        }

        const auto bass = 0.25 * std::sin (twoPi * 55.0 * t);
        s.left[i] += static_cast<float> (0.3 * chord + bass);
        s.right[i] += static_cast<float> (0.25 * chord + bass);
    }
    return s;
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

// Samples far beyond any audio: no frame that holds one is measured, wherever
// in its hop the sample lands and whichever processed channel carries it, and
// a frame holding only samples below the ceiling is measured as ever.
TEST (TiltEngineAnalysis, FramesHoldingASampleBeyondTheCeilingAreNotMeasured)
{
    constexpr int hop = 2048, hops = 10; // at 48 kHz; 10 frames stay inside the running mean
    const struct
    {
        float value;
        int channel; // 0 left, 1 right
        int numChannels;
        bool measured;
    } values[] = {
        { 1.0e30f, 0, 2, false },
        { -1.0e10f, 1, 2, false },
        { 150.0f, 0, 2, false },
        { -100.0f, 1, 2, false },
        { 99.99f, 0, 2, true },
        { -99.99f, 1, 2, true },
        { 1.0e30f, 1, 1, true }, // mono never reads the right channel
        { 1.0e30f, 0, 1, false },
    };
    // First and last sample of a hop, and one in the ring's second pass.
    const int positions[] = { 3 * hop, 4 * hop - 1, 5 * hop + 17 };

    for (const auto& v : values)
    {
        for (const auto position : positions)
        {
            SCOPED_TRACE (testing::Message() << v.value << " in channel " << v.channel << " of " << v.numChannels << " at sample " << position);
            TiltEngine engine;
            engine.prepare (48000);
            const TiltEngineInspector inspector (engine);
            ASSERT_EQ (inspector.hopSize(), hop);

            auto signal = makeNoise (0.3, hop * hops, seed);
            (v.channel == 0 ? signal.left : signal.right)[static_cast<size_t> (position)] = v.value;
            processInBlocks (engine, signal, 700, v.numChannels);

            // Exactly the four frames that hold the sample are left out.
            EXPECT_EQ (inspector.framesAveraged(), v.measured ? hops : hops - 4);
        }
    }

    // A reset forgets a sample it has cleared from the history.
    TiltEngine engine;
    engine.prepare (48000);
    const TiltEngineInspector inspector (engine);
    auto burst = makeNoise (0.3, hop * 3, seed);
    burst.left.back() = 1.0e30f;
    processInBlocks (engine, burst, 512);
    engine.reset();
    auto signal = makeNoise (0.3, hop * hops, seed);
    processInBlocks (engine, signal, 512);
    EXPECT_EQ (inspector.framesAveraged(), hops);
}

// One absurd burst must not steer the pivot for long: 2 s after it ends, the
// pivot is where a run without the burst has it, and the output as loud.
TEST (TiltEngineAnalysis, PivotIsBackWithinTwoSecondsOfABurstBeyondTheCeiling)
{
    constexpr double rate = 48000, burstStart = 5.0, seconds = 18.0;
    constexpr size_t hop = 2048;
    const auto start = static_cast<size_t> (burstStart * rate);
    const auto frameEnd = (start / hop + 1) * hop - 1; // the last sample before a frame runs

    const struct
    {
        const char* name;
        size_t at, length;
        double left, right; // 0: leave the channel alone
        double frequency;   // 0: constant
    } bursts[] = {
        { "one sample of 1e30", start, 1, 1.0e30, 0, 0 },
        { "one sample of 1e10 at the newest end of a frame", frameEnd, 1, 1.0e10, 0, 0 },
        { "one sample of 1e10 at the oldest end of a frame", frameEnd + 2, 1, 1.0e10, 0, 0 },
        { "one sample of -1e5 on the right", start + 1000, 1, 0, -1.0e5, 0 },
        { "half a second of DC at 1e30", start, 24000, 1.0e30, 1.0e30, 0 },
        { "half a second of a 1 kHz tone just over the ceiling", start, 24000, 101.0, 101.0, 1000.0 },
    };

    const auto clean = glidingChord (rate, static_cast<size_t> (seconds * rate));

    const auto run = [&] (StereoSignal signal, std::vector<double>& pivots)
    {
        TiltEngine engine;
        engine.prepare (rate);
        engine.setTilt (2.0);
        for (size_t block = 0; block < signal.size(); block += 480)
        {
            float* channels[] = { signal.left.data() + block, signal.right.data() + block };
            engine.process (channels, 2, 480);
            pivots.push_back (engine.getPivotLog2());
        }
        return signal;
    };

    std::vector<double> cleanPivots;
    const auto cleanOutput = run (clean, cleanPivots);

    for (const auto& b : bursts)
    {
        SCOPED_TRACE (b.name);
        auto signal = clean;
        for (size_t i = 0; i < b.length; ++i)
        {
            const auto shape = b.frequency > 0.0 ? std::sin (twoPi * b.frequency * static_cast<double> (i) / rate) : 1.0;
            if (b.left != 0.0)
                signal.left[b.at + i] = static_cast<float> (b.left * shape);
            if (b.right != 0.0)
                signal.right[b.at + i] = static_cast<float> (b.right * shape);
        }

        std::vector<double> pivots;
        const auto output = run (signal, pivots);

        // From 2 s after the burst to the end: pivot and output level.
        const auto settled = b.at + b.length + static_cast<size_t> (2.0 * rate);
        double worst = 0.0, cleanPower = 0.0, power = 0.0;
        for (size_t block = settled / 480 + 1; block < pivots.size(); ++block)
            worst = std::max (worst, std::abs (pivots[block] - cleanPivots[block]));
        for (size_t i = settled; i < output.size(); ++i)
        {
            cleanPower += double (cleanOutput.left[i]) * cleanOutput.left[i] + double (cleanOutput.right[i]) * cleanOutput.right[i];
            power += double (output.left[i]) * output.left[i] + double (output.right[i]) * output.right[i];
        }

        EXPECT_LT (worst, 0.1) << "octaves";
        EXPECT_NEAR (10.0 * std::log10 (power / cleanPower), 0.0, 0.1) << "dB";
    }
}
