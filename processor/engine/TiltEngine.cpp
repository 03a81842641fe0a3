#include "processor/engine/TiltEngine.h"

#include "processor/engine/StereoSamples.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
constexpr double minPivotLog2 = 5.321928094887362;     // log2 40
constexpr double maxPivotLog2 = 12.965784284662087;    // log2 8000
constexpr double defaultPivotLog2 = 9.965784284662087; // log2 1000
constexpr double rampSeconds = 0.05;

bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}
} // namespace

const double TiltEngine::bandOffsetsOctaves[numBands] = { 0.5, 1.5, 2.5 };

// dB of shelf gain per dB/oct of tilt, chosen so the six shelves together
// approximate a straight slope over the audible band.
const double TiltEngine::bandWeights[numBands] = { 1.087341, 0.646918, 1.931316 };

// Residual loudness correction in dB for tilts -2, -1.75 .. +2, on top of the
// exact -tilt * sum (bandWeights) term.
const double TiltEngine::makeupTableDb[numMakeupEntries] = {
    -0.9868, -0.7503, -0.5426, -0.3661, -0.2228, -0.1141, -0.0514, -0.0181, 0.0,
    -0.0266, -0.0905, -0.1832, -0.3028, -0.4478, -0.6159, -0.8049, -1.0128
};

//==============================================================================
void TiltEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0; // NaN fails the test too

    const auto x = sampleRate * 8192.0 / 48000.0;
    const auto order = std::clamp (static_cast<int> (std::lround (std::log2 (std::max (256.0, x)))), 8, 16);
    fftOrder = order;
    fftSize = 1 << order;
    hopSize = fftSize / 4;

    ring.assign (static_cast<size_t> (fftSize), Double2 {});

    prepareAnalysis();
    shelfDesign.prepare (sampleRate, bandOffsetsOctaves, bandWeights);

    pivotAlpha = 1.0 - std::exp (-16.0 / sampleRate); // 0.5 s time constant, advanced every 8 samples
    pivotSlew = 32.0 / sampleRate;                    // 4 octaves per second
    tiltRampSteps = std::max (1, static_cast<int> (std::lround (sampleRate * rampSeconds * 0.125)));

    reset();
}

void TiltEngine::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), Double2 {});
    std::fill (averagedPower.begin(), averagedPower.end(), 0.0);
    std::fill (std::begin (hopPeak), std::end (hopPeak), 0.0);

    ringPos = 0;
    hopCounter = 0;
    haveSpectrum = false;
    havePivot = false;
    framesAveraged = 0;

    pivotTargetLog2 = pivotSmoothedLog2 = pivotLog2 = defaultPivotLog2;

    std::fill (std::begin (shelfState), std::end (shelfState), Double2 {});

    currentTilt = targetTilt;
    tiltStepsLeft = 0;

    makeupGain = previousGain = 1.0;
    controlCountdown = 0;
    gainRampPos = controlInterval;
    firstUpdate = true;
}

//==============================================================================
void TiltEngine::setPivotHz (double hz) noexcept
{
    if (! (hz > 0.0) || ! std::isfinite (hz))
        return;

    havePivot = true;
    pivotTargetLog2 = pivotSmoothedLog2 = pivotLog2 = std::clamp (std::log2 (hz), minPivotLog2, maxPivotLog2);
}

// A tilt that is not a finite number is ignored: it would stay in the ramp
// and the filter states for good.
void TiltEngine::setTilt (double tilt) noexcept
{
    if (! std::isfinite (tilt))
        return;

    currentTilt = targetTilt = tilt;
    tiltStepsLeft = 0;
}

void TiltEngine::setTargetTilt (double tilt) noexcept
{
    if (tilt == targetTilt || ! std::isfinite (tilt))
        return;

    targetTilt = tilt;
    tiltStepsLeft = tiltRampSteps;
    tiltStep = (tilt - currentTilt) / tiltRampSteps;
}

//==============================================================================
void TiltEngine::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    const auto numProcessed = std::clamp (numChannels, 0, 2);

    if (channels == nullptr || numSamples <= 0 || fftSize == 0 || numProcessed == 0)
        return;

    // Runs of samples that share one set of coefficients and end at a control
    // step, an analysis frame or the end of the block, whichever comes first.
    // A run never passes the end of the ring: ringPos and hopCounter advance
    // together from 0, so ringPos is a whole number of hops plus hopCounter.
    for (int done = 0; done < numSamples;)
    {
        if (controlCountdown <= 0)
        {
            updateFilters();
            controlCountdown = controlInterval;
        }

        const auto run = std::min (std::min (controlCountdown, numSamples - done), hopSize - hopCounter);

        if (numProcessed == 2)
            filterRun<true> (channels[0] + done, channels[1] + done, run);
        else
            filterRun<false> (channels[0] + done, nullptr, run);

        done += run;
        controlCountdown -= run;
        gainRampPos += run;

        if ((ringPos += run) == fftSize)
            ringPos = 0;

        if ((hopCounter += run) == hopSize)
        {
            hopCounter = 0;
            analyseFrame();
        }
    }

    // A channel that was not processed starts from rest when it comes back.
    if (numProcessed == 1)
        for (auto& state : shelfState)
            state[1] = 0.0;
}

template <bool stereo>
void TiltEngine::filterRun (float* left, float* right, int numSamples) noexcept
{
    using Samples = StereoSamples<stereo>;

    // Every control step restarts the 8-sample gain ramp together with the
    // countdown, so gainRampPos + controlCountdown is 8 and this run stays
    // inside the ramp table.
    assert (gainRampPos + numSamples <= controlInterval);

    Double2* __restrict history = ring.data() + ringPos;
    const auto* gains = rampGains + gainRampPos;

    // Each stage is a high shelf on a trapezoidal one-pole low-pass with
    // state s: d = x - s, s += 2 G d, x += K (1 - G) d. The six states are
    // named so that they stay in registers for the whole run; in mono,
    // channel 1 rests at zero, and its zero input keeps it there.
    static_assert (numStages == 6, "one state variable per stage");
    const auto startState = [] (Double2 s)
    { return stereo ? s : Double2 { s[0], 0.0 }; };
    auto s0 = startState (shelfState[0]), s1 = startState (shelfState[1]), s2 = startState (shelfState[2]);
    auto s3 = startState (shelfState[3]), s4 = startState (shelfState[4]), s5 = startState (shelfState[5]);

    const auto& c = shelves;
    const auto stage = [] (Double2& x, Double2& s, Double2 twoG, Double2 mix)
    {
        const auto d = x - s;
        s = s + d * twoG;
        x = x + d * mix;
    };
    const auto filter = [&] (Double2 x)
    {
        stage (x, s0, c.twoG[0], c.mix[0]);
        stage (x, s1, c.twoG[1], c.mix[1]);
        stage (x, s2, c.twoG[2], c.mix[2]);
        stage (x, s3, c.twoG[3], c.mix[3]);
        stage (x, s4, c.twoG[4], c.mix[4]);
        stage (x, s5, c.twoG[5], c.mix[5]);
        return x;
    };

    int i = 0;

    for (; i + 1 < numSamples; i += 2)
    {
        Double2 first, second;
        Samples::read2 (left + i, stereo ? right + i : nullptr, first, second);
        history[i] = first;
        history[i + 1] = second;
        first = filter (first) * gains[i];
        second = filter (second) * gains[i + 1];
        Samples::write2 (left + i, stereo ? right + i : nullptr, first, second);
    }

    if (i < numSamples)
    {
        const auto x = Samples::read1 (left + i, stereo ? right + i : nullptr);
        history[i] = x;
        Samples::write1 (left + i, stereo ? right + i : nullptr, filter (x) * gains[i]);
    }

    shelfState[0] = s0;
    shelfState[1] = s1;
    shelfState[2] = s2;
    shelfState[3] = s3;
    shelfState[4] = s4;
    shelfState[5] = s5;
}

//==============================================================================
void TiltEngine::updateFilters() noexcept
{
    if (tiltStepsLeft > 0)
    {
        --tiltStepsLeft;
        currentTilt = tiltStepsLeft == 0 ? targetTilt : currentTilt + tiltStep;
    }

    pivotSmoothedLog2 += (pivotTargetLog2 - pivotSmoothedLog2) * pivotAlpha;
    pivotLog2 += std::clamp (pivotSmoothedLog2 - pivotLog2, -pivotSlew, pivotSlew);

    shelfDesign.design (currentTilt, pivotLog2, shelves);
    updateMakeupGain();
}

void TiltEngine::updateMakeupGain() noexcept
{
    if (! haveMakeup || ! sameBits (currentTilt, makeupTilt))
    {
        const auto weightSum = bandWeights[0] + bandWeights[1] + bandWeights[2];
        const auto u = (std::clamp (currentTilt, -2.0, 2.0) + 2.0) * 4.0;
        const auto j = std::clamp (static_cast<int> (std::floor (u)), 0, numMakeupEntries - 2);
        const auto tableDb = makeupTableDb[j] + (makeupTableDb[j + 1] - makeupTableDb[j]) * (u - j);
        const auto gainDb = tableDb - currentTilt * weightSum;

        makeupTilt = currentTilt;
        makeupForTilt = std::pow (10.0, gainDb / 20.0);
        haveMakeup = true;
    }

    previousGain = makeupGain;
    makeupGain = makeupForTilt;
    gainRampPos = 0;

    if (firstUpdate)
    {
        previousGain = makeupGain;
        firstUpdate = false;
    }

    if (! haveRamp || ! sameBits (previousGain, rampFrom) || ! sameBits (makeupGain, rampTo))
    {
        // Linear from the old gain to the new over the 8 samples of the
        // interval, reaching the new gain on the 8th.
        for (int p = 1; p <= controlInterval; ++p)
            rampGains[p - 1] = splat (previousGain + (makeupGain - previousGain) * p * 0.125);

        rampFrom = previousGain;
        rampTo = makeupGain;
        haveRamp = true;
    }
}
