// The engine's tables and filter designs against numbers worked out
// independently of its code: frame sizes, ramp lengths, make-up gains, shelf
// coefficients, the K-weighting stages and the analysed bin range.

#include "tests/processor/engine/TiltEngineInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;

// One silent sample runs the first control step, which designs the filters.
void runOneControlStep (TiltEngine& engine)
{
    // A single one-channel, one-sample block is the smallest call that still runs a control step,
    // so the filter state can be inspected without feeding real audio.
    float sample = 0.0f;
    float* channels[] = { &sample };
    engine.process (channels, 1, 1);
}

double combinedKWeight (const TiltEngineInspector& inspector, double frequency)
{
    // Evaluates both K-weighting biquads on the unit circle at the test frequency; the product of
    // their power gains is the combined weight the analysis should give a bin.
    const auto omega = -twoPi * frequency / inspector.sampleRate();
    const std::complex<double> z { std::cos (omega), std::sin (omega) };
    return inspector.highPassStage().powerAt (z) * inspector.shelfStage().powerAt (z);
}
} // namespace

// Rates of zero, below zero or NaN all get the 48 kHz frame of 8192 samples, and sampleRate() must
// still come out positive, so later arithmetic never divides by a bad rate.
TEST (TiltEngineDesign, FrameSizeFollowsTheSampleRate)
{
    const struct
    {
        double rate;
        int fftSize;
    } cases[] = {
        { 8000, 1024 },
        { 16000, 2048 },
        { 22050, 4096 },
        { 32000, 4096 },
        { 44100, 8192 },
        { 48000, 8192 },
        { 88200, 16384 },
        { 96000, 16384 },
        { 176400, 32768 },
        { 192000, 32768 },
        { 352800, 65536 },
        { 384000, 65536 },
        { 768000, 65536 },
        { 100, 256 },
        { 0, 8192 },
        { -48000, 8192 },
        { std::numeric_limits<double>::quiet_NaN(), 8192 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TiltEngine engine;
        engine.prepare (c.rate);
        const TiltEngineInspector inspector (engine);
        EXPECT_EQ (inspector.fftSize(), c.fftSize);
        // The hop is a quarter of the frame, e.g. 8192 / 4 = 2048 samples at 48 kHz.
        EXPECT_EQ (inspector.hopSize(), c.fftSize / 4);
        EXPECT_GT (inspector.sampleRate(), 0.0);
    }
}

TEST (TiltEngineDesign, TiltRampLastsFiftyMillisecondsOfControlSteps)
{
    const struct
    {
        double rate;
        int steps;
    } cases[] = { { 44100, 276 }, { 48000, 300 }, { 96000, 600 }, { 100, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TiltEngine engine;
        engine.prepare (c.rate);
        EXPECT_EQ (TiltEngineInspector (engine).tiltRampSteps(), c.steps);
    }
}

TEST (TiltEngineDesign, MakeupGainMatchesTheLoudnessTable)
{
    const struct
    {
        double tilt, gainDb;
    } cases[] = { { -2, 6.34435 }, { -1, 3.442775 }, { 1, -3.968375 }, { 2, -8.34395 }, { 0.125, -0.0133 - 0.125 * 3.665575 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tilt);
        TiltEngine engine;
        engine.prepare (48000);
        engine.setTilt (c.tilt);
        runOneControlStep (engine);
        // The gain is read as a linear factor and compared in dB to 1e-5, so a small gain-table
        // error of either sign fails here.
        EXPECT_NEAR (20.0 * std::log10 (TiltEngineInspector (engine).makeupGain()), c.gainDb, 1.0e-5);
    }

    // Zero tilt must be unity exactly, or the null test could never pass.
    TiltEngine engine;
    engine.prepare (48000);
    runOneControlStep (engine);
    EXPECT_EQ (TiltEngineInspector (engine).makeupGain(), 1.0);
}

TEST (TiltEngineDesign, ShelvesAt48kHzPivot1kHzTiltPlusOne)
{
    const double expectedG[] = { 0.046946, 0.089631, 0.023454, 0.160783, 0.012765, 0.289598 };
    const double expectedK[] = { 0.133234, 0.132866, 0.077305, 0.076223, 0.248994, 0.234377 };

    TiltEngine engine;
    engine.prepare (48000);
    engine.setTilt (1.0);
    engine.setPivotHz (1000.0);
    runOneControlStep (engine);

    const TiltEngineInspector inspector (engine);
    // One G and one K per stage are checked against the six tabulated values to 1e-6.
    for (int k = 0; k < TiltEngine::numStages; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_NEAR (inspector.shelfG (k), expectedG[k], 1.0e-6);
        EXPECT_NEAR (inspector.shelfK (k), expectedK[k], 1.0e-6);
    }
}

TEST (TiltEngineDesign, ZeroTiltGivesShelvesThatChangeNothing)
{
    TiltEngine engine;
    engine.prepare (44100);
    engine.setPivotHz (3000.0);
    runOneControlStep (engine);

    // Exact equality: with tilt 0 every shelf K must be exactly zero whatever the pivot, which the
    // bit-transparency tests depend on.
    for (int k = 0; k < TiltEngine::numStages; ++k)
        EXPECT_EQ (TiltEngineInspector (engine).shelfK (k), 0.0) << k;
}

TEST (TiltEngineDesign, KWeightingStagesMatchTheBroadcastStandardAt48kHz)
{
    TiltEngine engine;
    engine.prepare (48000);
    const TiltEngineInspector inspector (engine);

    const auto& shelf = inspector.shelfStage();
    EXPECT_NEAR (shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR (shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR (shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR (shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR (shelf.a2, 0.73248077421585, 1e-12);

    const auto& highPass = inspector.highPassStage();
    // The high-pass numerator 1, -2, 1 is expected exactly, while the denominators only need to
    // agree to 1e-11.
    EXPECT_EQ (highPass.b0, 1.0);
    EXPECT_EQ (highPass.b1, -2.0);
    EXPECT_EQ (highPass.b2, 1.0);
    EXPECT_NEAR (highPass.a1, -1.99004745483398, 1e-11);
    EXPECT_NEAR (highPass.a2, 0.99007225036621, 1e-11);

    const struct
    {
        double frequency, power;
    } gains[] = { { 20, 0.0470 }, { 100, 0.7703 }, { 997, 1.1725 }, { 2000, 2.0283 }, { 10000, 2.5362 } };

    for (const auto& g : gains)
        EXPECT_NEAR (combinedKWeight (inspector, g.frequency), g.power, 5e-4) << g.frequency;

    // The per-bin table samples that same response.
    const auto bin = 100;
    // Entry i of the tables belongs to FFT bin firstBin + i: at 48 kHz, with firstBin 4, that is
    // bin 104, i.e. 104 × 48000 / 8192 = 609.375 Hz.
    const auto frequency = (inspector.firstBin() + bin) * 48000.0 / inspector.fftSize();
    EXPECT_DOUBLE_EQ (inspector.binWeight()[bin], combinedKWeight (inspector, frequency));
    EXPECT_DOUBLE_EQ (inspector.binLog2Hz()[bin], std::log2 (frequency));
}

TEST (TiltEngineDesign, AnalysedBinsSpan20HzToTheLowerOf20kHzAndNearNyquist)
{
    const struct
    {
        double rate;
        int first, last;
    } cases[] = { { 48000, 4, 3413 }, { 44100, 4, 3686 }, { 96000, 4, 3413 }, { 8000, 3, 460 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TiltEngine engine;
        engine.prepare (c.rate);
        const TiltEngineInspector inspector (engine);
        EXPECT_EQ (inspector.firstBin(), c.first);
        EXPECT_EQ (inspector.lastBin(), c.last);
        // The range is inclusive at both ends, hence the + 1.
        EXPECT_EQ (inspector.binWeight().size(), static_cast<size_t> (c.last - c.first + 1));
    }
}

TEST (TiltEngineDesign, SpectrumAveragingWeight)
{
    const struct
    {
        // Both values equal 1 - exp(-hop / (2 s × rate)): at 48 kHz 2048 / 96000 = 0.021333 gives
        // 0.021107, and at 44.1 kHz 2048 / 88200 gives 0.022952.
        double rate, alpha;
    } cases[] = { { 48000, 0.021107 }, { 44100, 0.022952 } };

    for (const auto& c : cases)
    {
        TiltEngine engine;
        engine.prepare (c.rate);
        EXPECT_NEAR (TiltEngineInspector (engine).spectrumAlpha(), c.alpha, 1e-6) << c.rate;
    }
}
