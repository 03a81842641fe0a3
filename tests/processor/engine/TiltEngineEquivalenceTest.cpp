// The engine against ReferenceTiltEngine, the same engine written out
// operation by operation without any shortcut: driven by the same calls on
// varied material, they must agree to within rounding. Pivot within 1e-9 relative at every block end, coefficients to
// within 1e-9, the make-up gain and the analysis' gating exactly, every
// output sample to within 2e-7 relative (one float step, 1e-6 dB) plus 1e-12
// absolute near zero crossings, and bit for bit at zero tilt.

#include "tests/processor/engine/EngineTestSignals.h"
#include "tests/processor/engine/ReferenceTiltEngine.h"
#include "tests/processor/engine/TiltEngineInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;

//==============================================================================
// Material: stereo float audio of a given length at a given rate.
using Material = std::function<StereoSignal (double rate, size_t numSamples)>;

StereoSignal noise (double, size_t n) { return makeNoise (0.5, n, 1234); }

StereoSignal silence (double, size_t n) { return StereoSignal (n); }

// An exponential sweep from 30 Hz to 15 kHz, louder on the left.
StereoSignal sweep (double rate, size_t n)
{
    StereoSignal s (n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const auto frequency = 30.0 * std::pow (500.0, static_cast<double> (i) / static_cast<double> (n));
        phase += twoPi * frequency / rate;
        s.left[i] = static_cast<float> (0.6 * std::sin (phase));
        s.right[i] = static_cast<float> (0.3 * std::sin (phase + 0.5));
    }
    return s;
}

// Noise bursts of 0.1 s with 0.15 s of silence between them: the level gate
// opens and closes.
StereoSignal bursts (double rate, size_t n)
{
    auto s = makeNoise (0.4, n, 99);
    for (size_t i = 0; i < n; ++i)
        if (std::fmod (static_cast<double> (i) / rate, 0.25) >= 0.1)
            s.left[i] = s.right[i] = 0.0f;
    return s;
}

// A bass tone under 40 Hz: the centre clamps.
StereoSignal lowTone (double rate, size_t n) { return makeSine (31.0, 0.7, rate, n); }

// Noise with NaN and infinities in both channels.
StereoSignal brokenNoise (double rate, size_t n)
{
    auto s = makeNoise (0.5, n, 4321);
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    for (size_t i = 0; i < n; i += static_cast<size_t> (rate / 7))
    {
        s.left[i] = bad[i % 3];
        s.right[(i + 11) % n] = bad[(i + 1) % 3];
    }
    return s;
}

// Noise with samples far beyond any audio, which keep the frames that hold
// them out of the analysis, and one just below that limit, which does not.
StereoSignal absurdBursts (double rate, size_t n)
{
    auto s = makeNoise (0.5, n, 2468);
    const auto at = [rate, n] (double seconds)
    { return std::min (static_cast<size_t> (seconds * rate), n - 1); };
    s.left[at (0.3)] = 1.0e30f;
    s.right[at (0.55)] = -1.0e10f;
    for (auto i = at (0.8); i < at (0.83); ++i)
        s.left[i] = s.right[i] = 1.0e30f;
    s.left[at (1.1)] = 99.9f;
    s.right[at (1.25)] = -150.0f;
    return s;
}

//==============================================================================
// Tilt changes, applied to both engines between blocks.
struct TiltEvent
{
    double seconds;
    bool ramp; // setTargetTilt, else setTilt
    double tilt;
};

const std::vector<TiltEvent> steadyBright = { { 0.0, false, 1.2 } };
const std::vector<TiltEvent> steadyDark = { { 0.0, false, -1.7 } };
const std::vector<TiltEvent> ramps = { { 0.0, false, -0.5 }, { 0.2, true, 2.0 }, { 0.45, true, -2.0 }, { 0.47, true, 0.3 }, { 0.8, true, 0.0 }, { 1.0, false, 0.9 } };
const std::vector<TiltEvent> zeroTilt = { { 0.0, false, 0.0 } };

// A new target on most blocks, as host automation does.
std::vector<TiltEvent> automation()
{
    std::vector<TiltEvent> events;
    for (double t = 0.0; t < 2.0; t += 0.007)
        events.push_back ({ t, true, std::round (150.0 * std::sin (twoPi * 0.7 * t)) / 100.0 });
    return events;
}

struct Case
{
    const char* name;
    double rate;
    double seconds;
    Material material;
    int channels;
    std::vector<TiltEvent> tilts;
    double seedPivotHz; // 0: none
};

double relativeDifference (double a, double b) { return std::abs (a - b) / std::max (std::abs (b), 1.0e-300); }

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Runs both engines through the case in the same random blocks and checks
// them against each other after every block; output and expected receive
// what the engine under test and the reference made of the material.
void runBoth (const Case& c, uint32_t blockSeed, StereoSignal& output, StereoSignal& expected)
{
    TiltEngine engine;
    ReferenceTiltEngine reference;
    engine.prepare (c.rate);
    reference.prepare (c.rate);
    const TiltEngineInspector inspector (engine);

    if (c.seedPivotHz > 0.0)
    {
        engine.setPivotHz (c.seedPivotHz);
        reference.setPivotHz (c.seedPivotHz);
    }

    const auto input = c.material (c.rate, static_cast<size_t> (c.rate * c.seconds));
    output = expected = input;

    std::mt19937 random (blockSeed);
    std::uniform_int_distribution<int> blockSizes (0, 700);
    size_t nextEvent = 0;

    for (size_t pos = 0; pos < input.size();)
    {
        for (; nextEvent < c.tilts.size() && c.tilts[nextEvent].seconds * c.rate <= static_cast<double> (pos); ++nextEvent)
        {
            const auto& e = c.tilts[nextEvent];
            if (e.ramp)
            {
                engine.setTargetTilt (e.tilt);
                reference.setTargetTilt (e.tilt);
            }
            else
            {
                engine.setTilt (e.tilt);
                reference.setTilt (e.tilt);
            }
        }

        const auto n = std::min (static_cast<size_t> (blockSizes (random)), input.size() - pos);
        float* channels[] = { output.left.data() + pos, output.right.data() + pos };
        float* referenceChannels[] = { expected.left.data() + pos, expected.right.data() + pos };
        engine.process (channels, c.channels, static_cast<int> (n));
        reference.process (referenceChannels, c.channels, static_cast<int> (n));

        SCOPED_TRACE (testing::Message() << "block ending at sample " << pos + n);

        for (size_t i = pos; i < pos + n; ++i)
        {
            const auto l = static_cast<double> (expected.left[i]), r = static_cast<double> (expected.right[i]);
            if (std::abs (output.left[i] - l) > 2.0e-7 * std::abs (l) + 1.0e-12 || std::abs (output.right[i] - r) > 2.0e-7 * std::abs (r) + 1.0e-12)
                GTEST_FAIL() << "sample " << i << ": " << output.left[i] << ", " << output.right[i] << " against " << l << ", " << r;
        }

        ASSERT_EQ (engine.hasPivot(), reference.hasPivot());
        ASSERT_LE (relativeDifference (engine.getPivotLog2(), reference.getPivotLog2()), 1.0e-9);
        ASSERT_LE (relativeDifference (inspector.pivotTargetLog2(), reference.getPivotTargetLog2()), 1.0e-9);
        ASSERT_EQ (inspector.framesAveraged(), reference.getFramesAveraged());
        ASSERT_EQ (inspector.makeupGain(), reference.getMakeupGain());

        for (int k = 0; k < TiltEngine::numStages; ++k)
        {
            ASSERT_LE (relativeDifference (inspector.shelfG (k), reference.getShelfG (k)), 1.0e-9) << "stage " << k;
            ASSERT_LE (std::abs (inspector.shelfK (k) - reference.getShelfK (k)), 1.0e-9 * std::abs (reference.getShelfK (k)) + 1.0e-15) << "stage " << k;
        }

        pos += n;
    }
}
} // namespace

//==============================================================================
TEST (TiltEngineEquivalence, AgreesWithTheLiteralEngineOnVariedMaterial)
{
    const Case cases[] = {
        { "noise, 48 kHz, bright", 48000, 1.5, noise, 2, steadyBright, 0 },
        { "sweep, 44.1 kHz, ramps", 44100, 1.5, sweep, 2, ramps, 0 },
        { "sweep, 96 kHz, automation", 96000, 1.0, sweep, 2, automation(), 0 },
        { "noise, 22.05 kHz, dark, seeded", 22050, 2.0, noise, 2, steadyDark, 5000 },
        { "bursts, 48 kHz, automation", 48000, 1.5, bursts, 2, automation(), 0 },
        { "silence, 48 kHz, ramps", 48000, 1.2, silence, 2, ramps, 0 },
        { "mono noise, 44.1 kHz, ramps", 44100, 1.2, noise, 1, ramps, 0 },
        { "low tone, 32 kHz, bright", 32000, 1.2, lowTone, 2, steadyBright, 0 },
        { "broken noise, 48 kHz, dark", 48000, 1.0, brokenNoise, 2, steadyDark, 0 },
        { "sweep, 8 kHz, automation", 8000, 2.0, sweep, 2, automation(), 300 },
        { "absurd bursts, 48 kHz, bright", 48000, 1.5, absurdBursts, 2, steadyBright, 0 },
        { "mono absurd bursts, 44.1 kHz, automation", 44100, 1.5, absurdBursts, 1, automation(), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoSignal output, expected;
        runBoth (c, 17, output, expected);
    }
}

TEST (TiltEngineEquivalence, ZeroTiltIsBitTransparentLikeTheLiteralEngine)
{
    const Case cases[] = {
        { "noise, 48 kHz", 48000, 1.0, noise, 2, zeroTilt, 0 },
        { "sweep, 22.05 kHz", 22050, 1.0, sweep, 2, zeroTilt, 0 },
        { "bursts, 96 kHz", 96000, 0.7, bursts, 2, zeroTilt, 0 },
        { "mono sweep, 44.1 kHz", 44100, 1.0, sweep, 1, zeroTilt, 0 },
        { "broken noise, 44.1 kHz", 44100, 1.0, brokenNoise, 2, zeroTilt, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = c.material (c.rate, static_cast<size_t> (c.rate * c.seconds));
        StereoSignal output, expected;
        runBoth (c, 3, output, expected);
        ASSERT_FALSE (HasFatalFailure());

        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto l = std::isfinite (input.left[i]) ? input.left[i] : 0.0f;
            const auto r = c.channels == 2 && ! std::isfinite (input.right[i]) ? 0.0f : input.right[i]; // mono leaves the right alone
            ASSERT_TRUE (sameBits (output.left[i], l)) << i;
            ASSERT_TRUE (sameBits (output.right[i], r)) << i;
            ASSERT_TRUE (sameBits (expected.left[i], l)) << i;
            ASSERT_TRUE (sameBits (expected.right[i], r)) << i;
        }
    }
}

TEST (TiltEngineEquivalence, TransparentAgainOnceARampBackToZeroHasEnded)
{
    const Case c { "noise, 48 kHz, ramp to 0", 48000, 1.0, noise, 2, { { 0.0, false, 1.5 }, { 0.2, true, 0.0 } }, 0 };
    const auto input = c.material (c.rate, static_cast<size_t> (c.rate * c.seconds));
    StereoSignal output, expected;
    runBoth (c, 8, output, expected);
    ASSERT_FALSE (HasFatalFailure());

    // The ramp starts at the first block boundary at or after 0.2 s (blocks are
    // at most 700 samples) and lasts 300 control steps plus the gain ramp.
    const auto settled = static_cast<size_t> (0.2 * c.rate) + 700 + 300 * 8 + 8;
    for (size_t i = settled; i < input.size(); ++i)
    {
        ASSERT_TRUE (sameBits (output.left[i], input.left[i])) << i;
        ASSERT_TRUE (sameBits (output.right[i], input.right[i])) << i;
    }
}

TEST (TiltEngineEquivalence, ResponsesAgreeWithin1e6Db)
{
    // The response of each engine to an impulse too quiet for the analysis
    // gate, at a seeded pivot, measured by a direct DFT at octave steps.
    constexpr size_t length = 1 << 15;

    const auto impulseResponse = [] (auto& engine, double rate, double tilt, double pivotHz)
    {
        engine.prepare (rate);
        engine.setTilt (tilt);
        engine.setPivotHz (pivotHz);
        std::vector<float> buffer (length, 0.0f);
        buffer[0] = 1.0e-3f;
        float* channels[] = { buffer.data() };
        engine.process (channels, 1, static_cast<int> (buffer.size()));
        return buffer;
    };

    for (const double rate : { 22050.0, 48000.0, 96000.0 })
    {
        std::vector<std::vector<std::complex<double>>> phasors; // per frequency, e^(-j w n)
        for (double f = 20.0; f < 0.45 * rate; f *= 2.0)
        {
            phasors.emplace_back();
            for (size_t n = 0; n < length; ++n)
                phasors.back().push_back (std::polar (1.0, -twoPi * f * static_cast<double> (n) / rate));
        }

        const auto gainDb = [&phasors] (const std::vector<float>& response, size_t frequency)
        {
            std::complex<double> sum;
            for (size_t n = 0; n < length; ++n)
                sum += static_cast<double> (response[n]) * phasors[frequency][n];
            return 20.0 * std::log10 (std::abs (sum));
        };

        for (const double tilt : { -2.0, -0.7, 1.0, 2.0 })
        {
            for (const double pivotHz : { 60.0, 1000.0, 6000.0 })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, tilt " << tilt << ", pivot " << pivotHz);
                TiltEngine engine;
                ReferenceTiltEngine reference;
                const auto measured = impulseResponse (engine, rate, tilt, pivotHz);
                const auto expected = impulseResponse (reference, rate, tilt, pivotHz);

                for (size_t f = 0; f < phasors.size(); ++f)
                    EXPECT_NEAR (gainDb (measured, f), gainDb (expected, f), 1.0e-6) << (20 << f) << " Hz";
            }
        }
    }
}
