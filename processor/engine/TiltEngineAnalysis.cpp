// The analysis half of TiltEngine: a K-weighted, averaged power spectrum of
// the dry input whose power-weighted mean log2 frequency becomes the pivot.

#include "processor/engine/TiltEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;
constexpr double minPivotLog2 = 5.321928094887362;  // log2 40
constexpr double maxPivotLog2 = 12.965784284662087; // log2 8000
constexpr double gateLevel = 1.0e-7;                // -70 dB

// No audio comes near a sample of 100, 40 dB above full scale: floating-point
// mixes run hot by a few dB, not by 40. What lies beyond is a fault upstream
// (an overflowing filter, garbage in a buffer), and one such sample would fill
// the averaged spectrum for minutes, the 2 s average taking about 2 s per
// factor e to forget it. So no frame holding such a sample is measured. The
// test is on samples rather than on the frame's level, because the window
// all but hides a sample near either end of a frame: a single sample of 1e10
// there weighs in like a tone 30 dB above full scale.
constexpr double ceilingPeak = 100.0;

// The two K-weighting stages of ITU-R BS.1770, designed for any rate from the
// standard's analogue prototype.
BiquadCoefficients makeKShelf (double sampleRate)
{
    const auto K = std::tan (5284.078578647628 / sampleRate);
    const auto Vh = std::pow (10.0, 0.19999219269866736);
    const auto Vb = std::pow (Vh, 0.4996667741545416);
    const auto Q = 0.7071752369554196;
    const auto a0 = 1.0 + K / Q + K * K;

    BiquadCoefficients c;
    c.b0 = (Vh + Vb * K / Q + K * K) / a0;
    c.b1 = 2.0 * (K * K - Vh) / a0;
    c.b2 = (Vh - Vb * K / Q + K * K) / a0;
    c.a1 = 2.0 * (K * K - 1.0) / a0;
    c.a2 = (1.0 - K / Q + K * K) / a0;
    return c;
}

BiquadCoefficients makeKHighPass (double sampleRate)
{
    const auto K = std::tan (119.8061151453059 / sampleRate);
    const auto Q = 0.5003270373238773;
    const auto a0 = 1.0 + K / Q + K * K;

    BiquadCoefficients c;
    c.b0 = 1.0;
    c.b1 = -2.0;
    c.b2 = 1.0;
    c.a1 = 2.0 * (K * K - 1.0) / a0;
    c.a2 = (1.0 - K / Q + K * K) / a0;
    return c;
}
} // namespace

//==============================================================================
void TiltEngine::prepareAnalysis()
{
    const auto n = static_cast<size_t> (fftSize);
    const auto sr = sampleRate;

    hannWindow.resize (n);
    windowPower = 0.0;

    for (size_t i = 0; i < n; ++i)
    {
        // Periodic Hann: the first value is 0, the last is not.
        hannWindow[i] = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / fftSize);
        windowPower += hannWindow[i] * hannWindow[i];
    }

    spectrum.prepare (fftOrder, hannWindow);

    firstBin = std::max (1, static_cast<int> (std::ceil (fftSize * 20.0 / sr)));
    lastBin = std::min (static_cast<int> (std::floor (fftSize * std::min (0.45 * sr, 20000.0) / sr)), fftSize / 2 - 1);

    const auto binCount = static_cast<size_t> (std::max (0, lastBin - firstBin + 1));
    binLog2Hz.resize (binCount);
    binWeight.resize (binCount);
    averagedPower.assign (binCount, 0.0);
    framePower.assign (binCount, 0.0);

    shelfStage = makeKShelf (sr);
    highPassStage = makeKHighPass (sr);

    for (size_t b = 0; b < binCount; ++b)
    {
        const auto f = static_cast<double> (firstBin + static_cast<int> (b)) * sr / fftSize;
        const auto omega = -twoPi * f / sr;
        const std::complex<double> z { std::cos (omega), std::sin (omega) };

        binLog2Hz[b] = std::log2 (f);
        binWeight[b] = highPassStage.powerAt (z) * shelfStage.powerAt (z);
    }

    spectrumAlpha = 1.0 - std::exp (-hopSize / (2.0 * sr)); // 2 s time constant at one frame per hop
}

//==============================================================================
void TiltEngine::analyseFrame() noexcept
{
    // Both channels share one complex transform (left real, right imaginary),
    // oldest sample first. Frames run once per hop, so ringPos is a whole
    // number of hops: the frame is the ring's quarters in turn.
    assert (ringPos % hopSize == 0);
    const auto newestHop = (ringPos == 0 ? fftSize : ringPos) / hopSize - 1;
    hopPeak[newestHop] = newestHopPeak();

    if (! (std::max ({ hopPeak[0], hopPeak[1], hopPeak[2], hopPeak[3] }) < ceilingPeak))
        return;

    spectrum.transform (ring.data(), ringPos);

    const auto sum = weighFramePower();
    const auto level = 2.0 * sum / (fftSize * windowPower);

    if (! (level > gateLevel) || ! std::isfinite (level))
        return;

    // A plain running mean at first, exponential once 1 / (n + 1) falls to
    // spectrumAlpha. The first frame after a reset is copied: averagedPower
    // is all zeros then, and 0 + (p - 0) * 1 is exactly p.
    auto weight = 1.0;

    if (! haveSpectrum)
    {
        haveSpectrum = true;
        framesAveraged = 1;
    }
    else
    {
        weight = spectrumAlpha;
        const auto c = 1.0 / (framesAveraged + 1);

        if (c > spectrumAlpha)
        {
            ++framesAveraged;
            weight = c;
        }
    }

    // Average, and sum the power and its moment in log2 frequency, two bins
    // at a time (the two partial sums add up the same terms in another order).
    const auto binCount = static_cast<int> (averagedPower.size());
    auto* averaged = averagedPower.data();
    const auto* frame = framePower.data();
    const auto* log2Hz = binLog2Hz.data();
    Double2 totals {}, moments {};
    int b = 0;

    for (; b + 1 < binCount; b += 2)
    {
        auto a = loadUnaligned (averaged + b);
        a = a + (loadUnaligned (frame + b) - a) * weight;
        storeUnaligned (averaged + b, a);
        totals = totals + a;
        moments = moments + a * loadUnaligned (log2Hz + b);
    }

    auto total = totals[0] + totals[1];
    auto moment = moments[0] + moments[1];

    if (b < binCount)
    {
        averaged[b] += (frame[b] - averaged[b]) * weight;
        total += averaged[b];
        moment += averaged[b] * log2Hz[b];
    }

    if (! (total > 0.0))
        return;

    const auto centre = std::clamp (moment / total, minPivotLog2, maxPivotLog2);
    pivotTargetLog2 = centre;

    if (! havePivot)
    {
        pivotSmoothedLog2 = pivotLog2 = centre;
        havePivot = true;
    }
}

double TiltEngine::newestHopPeak() const noexcept
{
    // The ring holds finite values only (process() zeroes the rest), so no
    // comparison below meets a NaN. The largest and the smallest value give
    // the peak without taking magnitudes first; four of each let the
    // comparisons overlap. A hop is a multiple of 64 samples.
    const auto* hop = ring.data() + (ringPos == 0 ? fftSize : ringPos) - hopSize;
    Double2 highest[4] = {}, lowest[4] = {};

    for (int i = 0; i < hopSize; i += 4)
    {
        for (int j = 0; j < 4; ++j)
        {
            const auto x = hop[i + j];
            highest[j] = highest[j] > x ? highest[j] : x;
            lowest[j] = lowest[j] < x ? lowest[j] : x;
        }
    }

    double peak = 0.0;

    for (int j = 0; j < 4; ++j)
        peak = std::max ({ peak, highest[j][0], highest[j][1], -lowest[j][0], -lowest[j][1] });

    return peak;
}

double TiltEngine::weighFramePower() noexcept
{
    // (|X[k]|^2 + |X[N-k]|^2) / 2 is the left channel's power at bin k plus
    // the right's, K-weighted by binWeight. Returns the sum over the bins.
    return spectrum.mirroredPower (firstBin, static_cast<int> (framePower.size()), 0.5, binWeight.data(), framePower.data());
}
