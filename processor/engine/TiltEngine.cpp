#include "processor/engine/TiltEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double minPivotLog2 = 5.321928094887362;     // log2 40
constexpr double maxPivotLog2 = 12.965784284662087;    // log2 8000
constexpr double defaultPivotLog2 = 9.965784284662087; // log2 1000
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double rampSeconds = 0.05;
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

    ringLeft.assign (static_cast<size_t> (fftSize), 0.0);
    ringRight.assign (static_cast<size_t> (fftSize), 0.0);

    prepareAnalysis();

    pivotAlpha = 1.0 - std::exp (-16.0 / sampleRate); // 0.5 s time constant, advanced every 8 samples
    pivotSlew = 32.0 / sampleRate;                    // 4 octaves per second
    tiltRampSteps = std::max (1, static_cast<int> (std::lround (sampleRate * rampSeconds * 0.125)));

    reset();
}

void TiltEngine::reset() noexcept
{
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0);
    std::fill (ringRight.begin(), ringRight.end(), 0.0);
    std::fill (averagedPower.begin(), averagedPower.end(), 0.0);

    ringPos = 0;
    hopCounter = 0;
    haveSpectrum = false;
    havePivot = false;
    framesAveraged = 0;

    pivotTargetLog2 = pivotSmoothedLog2 = pivotLog2 = defaultPivotLog2;

    for (auto& channel : shelfState)
        std::fill (std::begin (channel), std::end (channel), 0.0);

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

void TiltEngine::setTilt (double tilt) noexcept
{
    currentTilt = targetTilt = tilt;
    tiltStepsLeft = 0;
}

void TiltEngine::setTargetTilt (double tilt) noexcept
{
    if (tilt == targetTilt)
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

    for (int i = 0; i < numSamples; ++i)
    {
        if (controlCountdown <= 0)
        {
            updateFilters();
            controlCountdown = controlInterval;
        }

        --controlCountdown;

        auto gain = makeupGain;

        if (gainRampPos < controlInterval)
        {
            ++gainRampPos;
            gain = previousGain + (makeupGain - previousGain) * gainRampPos * 0.125;
        }

        double dry[2] = { 0.0, 0.0 };

        for (int ch = 0; ch < numProcessed; ++ch)
        {
            auto x = static_cast<double> (channels[ch][i]);

            if (! std::isfinite (x))
                x = 0.0;

            dry[ch] = x;
            auto* state = shelfState[ch];

            for (int k = 0; k < numStages; ++k)
            {
                const auto s = state[k];
                const auto v = (x - s) * shelfG[k];
                const auto lp = v + s;
                state[k] = lp + v;
                x = x + shelfK[k] * (x - lp);
            }

            channels[ch][i] = static_cast<float> (x * gain);
        }

        ringLeft[static_cast<size_t> (ringPos)] = dry[0];
        ringRight[static_cast<size_t> (ringPos)] = dry[1];

        if (++ringPos == fftSize)
            ringPos = 0;

        if (++hopCounter == hopSize)
        {
            hopCounter = 0;
            analyseFrame();
        }
    }

    // A channel that was not processed starts from rest when it comes back.
    if (numProcessed == 1)
        std::fill (std::begin (shelfState[1]), std::end (shelfState[1]), 0.0);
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

    designShelves();
    updateMakeupGain();
}

void TiltEngine::designShelves() noexcept
{
    for (int band = 0; band < numBands; ++band)
    {
        const auto offset = bandOffsetsOctaves[band];
        const auto e = std::pow (10.0, bandWeights[band] * currentTilt / 20.0);
        const auto s = std::sqrt (e);

        for (int side = 0; side < 2; ++side)
        {
            const auto stage = 2 * band + side;
            const auto f0 = std::exp2 (side == 0 ? pivotLog2 - offset : pivotLog2 + offset);

            const auto fp = s * f0;
            const auto A = 0.5 * sampleRate / fp;
            const auto fw = std::min (0.4 * sampleRate, f0);
            const auto B = fw / fp;

            const auto a = A * A / (A * A + 1.0);
            const auto b = B * B / (B * B + 1.0);
            const auto g = std::sqrt ((a - b) / b) * std::tan (pi * fw / sampleRate);

            shelfG[stage] = g / (g + 1.0);
            shelfK[stage] = std::sqrt ((e * e * A * A + 1.0) / (A * A + 1.0)) - 1.0;
        }
    }
}

void TiltEngine::updateMakeupGain() noexcept
{
    const auto weightSum = bandWeights[0] + bandWeights[1] + bandWeights[2];
    const auto u = (std::clamp (currentTilt, -2.0, 2.0) + 2.0) * 4.0;
    const auto j = std::clamp (static_cast<int> (std::floor (u)), 0, numMakeupEntries - 2);
    const auto tableDb = makeupTableDb[j] + (makeupTableDb[j + 1] - makeupTableDb[j]) * (u - j);
    const auto gainDb = tableDb - currentTilt * weightSum;

    previousGain = makeupGain;
    makeupGain = std::pow (10.0, gainDb / 20.0);
    gainRampPos = 0;

    if (firstUpdate)
    {
        previousGain = makeupGain;
        firstUpdate = false;
    }
}
