// The analysis half of TiltEngine: a K-weighted, averaged power spectrum of
// the dry input whose power-weighted mean log2 frequency becomes the pivot.

#include "processor/engine/TiltEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;
constexpr double minPivotLog2 = 5.321928094887362;  // log2 40
constexpr double maxPivotLog2 = 12.965784284662087; // log2 8000
constexpr double gateLevel = 1.0e-7;                // -70 dB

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

    fftBuffer.resize (n);

    twiddles.resize (n / 2);
    for (size_t i = 0; i < n / 2; ++i)
    {
        const auto angle = -twoPi * static_cast<double> (i) / fftSize;
        twiddles[i] = { std::cos (angle), std::sin (angle) };
    }

    bitReverse.resize (n);
    for (int i = 0; i < fftSize; ++i)
    {
        int reversed = 0;
        for (int m = 0; m < fftOrder; ++m)
            if ((i >> m) & 1)
                reversed |= 1 << (fftOrder - 1 - m);

        bitReverse[static_cast<size_t> (i)] = reversed;
    }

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
    const auto n = fftSize;

    // Both channels share one complex transform (left real, right imaginary),
    // written straight into bit-reversed order, oldest sample first.
    for (int i = 0; i < n; ++i)
    {
        const auto r = static_cast<size_t> ((ringPos + i) & (n - 1));
        const auto w = hannWindow[static_cast<size_t> (i)];
        fftBuffer[static_cast<size_t> (bitReverse[static_cast<size_t> (i)])] = { w * ringLeft[r], w * ringRight[r] };
    }

    performFft();

    // (|X[k]|^2 + |X[N-k]|^2) / 2 is the left channel's power plus the right's.
    const auto binCount = averagedPower.size();
    double sum = 0.0;

    for (size_t b = 0; b < binCount; ++b)
    {
        const auto k = static_cast<size_t> (firstBin) + b;
        const auto x = fftBuffer[k];
        const auto y = fftBuffer[static_cast<size_t> (n) - k];
        framePower[b] = (x.real() * x.real() + x.imag() * x.imag() + y.real() * y.real() + y.imag() * y.imag()) * 0.5 * binWeight[b];
        sum += framePower[b];
    }

    const auto level = 2.0 * sum / (n * windowPower);

    if (! (level > gateLevel) || ! std::isfinite (level))
        return;

    if (! haveSpectrum)
    {
        std::copy (framePower.begin(), framePower.end(), averagedPower.begin());
        haveSpectrum = true;
        framesAveraged = 1;
    }
    else
    {
        // A plain running mean at first, exponential once 1 / (n + 1) falls to spectrumAlpha.
        auto weight = spectrumAlpha;
        const auto c = 1.0 / (framesAveraged + 1);

        if (c > spectrumAlpha)
        {
            ++framesAveraged;
            weight = c;
        }

        for (size_t b = 0; b < binCount; ++b)
            averagedPower[b] += (framePower[b] - averagedPower[b]) * weight;
    }

    double total = 0.0, moment = 0.0;

    for (size_t b = 0; b < binCount; ++b)
    {
        total += averagedPower[b];
        moment += averagedPower[b] * binLog2Hz[b];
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

void TiltEngine::performFft() noexcept
{
    const auto n = fftSize;
    auto* data = fftBuffer.data();

    for (int span = 2; span <= n; span <<= 1)
    {
        const auto half = span / 2;
        const auto stride = n / span;

        for (int start = 0; start < n; start += span)
        {
            for (int k = 0; k < half; ++k)
            {
                const auto w = twiddles[static_cast<size_t> (k * stride)];
                auto& a = data[start + k];
                auto& b = data[start + k + half];
                // Written out: std::complex's operator* takes a slow path that
                // only matters for infinities, which the level gate drops anyway.
                const std::complex<double> t { w.real() * b.real() - w.imag() * b.imag(),
                                               w.real() * b.imag() + w.imag() * b.real() };
                b = a - t;
                a = a + t;
            }
        }
    }
}
