/*
 * Filters stereo audio in double precision with a tilt equaliser whose pivot follows the music's
 * spectrum. Every control step, updateFilters advances the tilt ramp and the smoothed,
 * slew-limited pivot, then redesigns six one-pole shelves, placed in pairs 0.5, 1.5 and 2.5
 * octaves either side of the pivot, along with a makeup gain. process runs those shelves per
 * sample on up to two channels and keeps the unfiltered input in ring buffers. Every hop,
 * analyseFrame windows the ring, runs the FFT, K-weights and averages the spectrum, and moves the
 * pivot target to its power-weighted mean log frequency. prepare must run before process, which
 * does nothing while fftSize is 0.
 */
#include "tests/processor/engine/ReferenceTiltEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;
constexpr double gateLevel = 1.0e-7;                   // -70 dB
constexpr double ceilingPeak = 100.0;                  // +40 dB: no frame holding a sample this large is measured
constexpr double minPivotLog2 = 5.321928094887362;     // log2 40
constexpr double maxPivotLog2 = 12.965784284662087;    // log2 8000
constexpr double defaultPivotLog2 = 9.965784284662087; // log2 1000
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double rampSeconds = 0.05;
} // namespace

const double ReferenceTiltEngine::bandOffsetsOctaves[numBands] = { 0.5, 1.5, 2.5 };

// dB of shelf gain per dB/oct of tilt, chosen so the six shelves together
// approximate a straight slope over the audible band.
const double ReferenceTiltEngine::bandWeights[numBands] = { 1.087341, 0.646918, 1.931316 };

// Residual loudness correction in dB for tilts -2, -1.75 .. +2, on top of the
// exact -tilt * sum (bandWeights) term.
const double ReferenceTiltEngine::makeupTableDb[numMakeupEntries] = {
    -0.9868, -0.7503, -0.5426, -0.3661, -0.2228, -0.1141, -0.0514, -0.0181, 0.0,
    -0.0266, -0.0905, -0.1832, -0.3028, -0.4478, -0.6159, -0.8049, -1.0128
};

//==============================================================================
void ReferenceTiltEngine::prepare (double newSampleRate)
{
    // A NaN rate fails the comparison and so also falls back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0; // NaN fails the test too

    const auto x = sampleRate * 8192.0 / 48000.0;
    // The FFT is scaled to about 8192 points at 48 kHz, rounded to a power of two within
    // 2^8..2^16. For example, 44100 gives x of about 7526, log2 of about 12.88 and order 13. 8000
    // gives order 10. 768000 gives 17, clamped to 16.
    const auto order = std::clamp (static_cast<int> (std::lround (std::log2 (std::max (256.0, x)))), 8, 16);
    fftOrder = order;
    fftSize = 1 << order;
    // A hop of a quarter frame gives 75% overlap: 2048 samples at 48 kHz.
    hopSize = fftSize / 4;

    ringLeft.assign (static_cast<size_t> (fftSize), 0.0);
    ringRight.assign (static_cast<size_t> (fftSize), 0.0);

    prepareAnalysis();

    pivotAlpha = 1.0 - std::exp (-16.0 / sampleRate); // 0.5 s time constant, advanced every 8 samples
    pivotSlew = 32.0 / sampleRate;                    // 4 octaves per second
    // At 48 kHz this is 48000 × 0.05 × 0.125 = 300 steps. Very low rates still get at least one.
    tiltRampSteps = std::max (1, static_cast<int> (std::lround (sampleRate * rampSeconds * 0.125)));

    // reset comes last because it clears buffers whose sizes were only just set above.
    reset();
}

void ReferenceTiltEngine::reset() noexcept
{
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0);
    std::fill (ringRight.begin(), ringRight.end(), 0.0);
    std::fill (averagedPower.begin(), averagedPower.end(), 0.0);

    ringPos = 0;
    hopCounter = 0;
    haveSpectrum = false;
    havePivot = false;
    framesAveraged = 0;

    // All three pivot stages restart together at 1000 Hz, so nothing slews in from an earlier
    // pivot.
    pivotTargetLog2 = pivotSmoothedLog2 = pivotLog2 = defaultPivotLog2;

    for (auto& channel : shelfState)
        std::fill (std::begin (channel), std::end (channel), 0.0);

    // Any ramp in progress is dropped and the tilt jumps to its target.
    currentTilt = targetTilt;
    tiltStepsLeft = 0;

    makeupGain = previousGain = 1.0;
    controlCountdown = 0;
    // A ramp position equal to the interval means no gain ramp is running, so process uses
    // makeupGain as it is.
    gainRampPos = controlInterval;
    // This marks the next makeup update as the first, so the gain does not ramp up from unity.
    firstUpdate = true;
}

//==============================================================================
void ReferenceTiltEngine::setPivotHz (double hz) noexcept
{
    // Zero, negative and NaN values fail the first test, and infinity fails the second, so none of
    // them change the pivot.
    if (! (hz > 0.0) || ! std::isfinite (hz))
        return;

    havePivot = true;
    // All three stages jump together and are clamped to 40..8000 Hz, so 20 Hz becomes 40 and the
    // new pivot is in force at once.
    pivotTargetLog2 = pivotSmoothedLog2 = pivotLog2 = std::clamp (std::log2 (hz), minPivotLog2, maxPivotLog2);
}

void ReferenceTiltEngine::setTilt (double tilt) noexcept
{
    currentTilt = targetTilt = tilt;
    tiltStepsLeft = 0;
}

void ReferenceTiltEngine::setTargetTilt (double tilt) noexcept
{
    // Repeating the current target leaves a running ramp alone instead of restarting it.
    if (tilt == targetTilt)
        return;

    targetTilt = tilt;
    tiltStepsLeft = tiltRampSteps;
    // The step starts from where the tilt is now, so a change made mid-ramp still takes exactly
    // tiltRampSteps control steps. For example, 2 to -1 over 300 steps is -0.01 per step.
    tiltStep = (tilt - currentTilt) / tiltRampSteps;
}

//==============================================================================
void ReferenceTiltEngine::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Channels past the second pass through untouched, and a single channel runs alone.
    const auto numProcessed = std::clamp (numChannels, 0, 2);

    if (channels == nullptr || numSamples <= 0 || fftSize == 0 || numProcessed == 0)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        // The countdown starts at 0 after reset, so the very first sample designs the filters
        // before any audio passes through.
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
            // The gain moves from previousGain toward makeupGain by a further 0.125 of the
            // difference on each sample of the ramp.
            gain = previousGain + (makeupGain - previousGain) * gainRampPos * 0.125;
        }

        double dry[2] = { 0.0, 0.0 };

        for (int ch = 0; ch < numProcessed; ++ch)
        {
            auto x = static_cast<double> (channels[ch][i]);

            // A non-finite input is treated as 0 both by the filters and by the analysis, since
            // dry holds the cleaned value.
            if (! std::isfinite (x))
                x = 0.0;

            dry[ch] = x;
            auto* state = shelfState[ch];

            // Each stage is a trapezoidal one-pole lowpass (v, lp, and a state of lp + v). Adding
            // K times x - lp lifts what lies above the corner by a factor of 1 + K.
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

        // The analysis sees the input before filtering. When only one channel runs, the right ring
        // gets zeros.
        ringLeft[static_cast<size_t> (ringPos)] = dry[0];
        ringRight[static_cast<size_t> (ringPos)] = dry[1];

        if (++ringPos == fftSize)
            ringPos = 0;

        // Analysis runs inside the sample loop, so frames land every hopSize samples whatever the
        // block sizes are.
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
void ReferenceTiltEngine::updateFilters() noexcept
{
    if (tiltStepsLeft > 0)
    {
        --tiltStepsLeft;
        // The last step snaps to the exact target, so accumulated rounding in tiltStep never
        // leaves the tilt slightly off.
        currentTilt = tiltStepsLeft == 0 ? targetTilt : currentTilt + tiltStep;
    }

    pivotSmoothedLog2 += (pivotTargetLog2 - pivotSmoothedLog2) * pivotAlpha;
    // The pivot is first smoothed exponentially, then limited to pivotSlew octaves per update: 32
    // / 48000, about 0.00067, at 48 kHz.
    pivotLog2 += std::clamp (pivotSmoothedLog2 - pivotLog2, -pivotSlew, pivotSlew);

    designShelves();
    updateMakeupGain();
}

void ReferenceTiltEngine::designShelves() noexcept
{
    for (int band = 0; band < numBands; ++band)
    {
        const auto offset = bandOffsetsOctaves[band];
        // e is the band's linear shelf gain. For example, a tilt of 1 on band 0 gives 10^(1.087341
        // / 20), about 1.133.
        const auto e = std::pow (10.0, bandWeights[band] * currentTilt / 20.0);
        const auto s = std::sqrt (e);

        for (int side = 0; side < 2; ++side)
        {
            const auto stage = 2 * band + side;
            // Side 0 sits below the pivot and side 1 above it. With a 1000 Hz pivot, band 0 places
            // its corners at about 707 and 1414 Hz.
            const auto f0 = std::exp2 (side == 0 ? pivotLog2 - offset : pivotLog2 + offset);

            const auto fp = s * f0;
            const auto A = 0.5 * sampleRate / fp;
            // The corner used for prewarping is kept below 0.4 of the sample rate, so the tan
            // below stays far from its pole at half the rate.
            const auto fw = std::min (0.4 * sampleRate, f0);
            const auto B = fw / fp;

            const auto a = A * A / (A * A + 1.0);
            const auto b = B * B / (B * B + 1.0);
            const auto g = std::sqrt ((a - b) / b) * std::tan (pi * fw / sampleRate);

            shelfG[stage] = g / (g + 1.0);
            // K sets the shelf depth, so each stage's gain above its corner is 1 + K.
            shelfK[stage] = std::sqrt ((e * e * A * A + 1.0) / (A * A + 1.0)) - 1.0;
        }
    }
}

void ReferenceTiltEngine::updateMakeupGain() noexcept
{
    const auto weightSum = bandWeights[0] + bandWeights[1] + bandWeights[2];
    // u maps the tilt onto table positions: -2 gives 0, 0 gives 8 (the 0.0 entry), and 2 gives 16.
    // A tilt of 1.1 gives u = 12.4, interpolating 0.4 of the way from entry 12 to entry 13.
    const auto u = (std::clamp (currentTilt, -2.0, 2.0) + 2.0) * 4.0;
    // j is capped at 15 so that j + 1 stays in the table. At tilt 2, u is 16, j is 15 and the
    // fraction is 1, giving the last entry exactly.
    const auto j = std::clamp (static_cast<int> (std::floor (u)), 0, numMakeupEntries - 2);
    const auto tableDb = makeupTableDb[j] + (makeupTableDb[j + 1] - makeupTableDb[j]) * (u - j);
    // With weights summing to about 3.6656, a tilt of 1 gives -0.3028 - 3.6656, about -3.97 dB.
    const auto gainDb = tableDb - currentTilt * weightSum;

    previousGain = makeupGain;
    makeupGain = std::pow (10.0, gainDb / 20.0);
    // Restarting the ramp position makes the next control interval fade from the old gain to the
    // new one.
    gainRampPos = 0;

    if (firstUpdate)
    {
        // On the first design the ramp starts and ends at the same gain, so the output does not
        // fade in from unity.
        previousGain = makeupGain;
        firstUpdate = false;
    }
}

//==============================================================================
namespace
{

// The two K-weighting stages of ITU-R BS.1770, designed for any rate from the
// standard's analogue prototype.
BiquadCoefficients makeKShelf (double sampleRate)
{
    const auto K = std::tan (5284.078578647628 / sampleRate);
    const auto Vh = std::pow (10.0, 0.19999219269866736);
    const auto Vb = std::pow (Vh, 0.4996667741545416);
    const auto Q = 0.7071752369554196;
    // Every coefficient is divided by a0, so the filter is stored with a0 taken as 1.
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
    // The numerator 1, -2, 1 puts a double zero at DC, which removes the lowest frequencies from
    // the weighting.
    c.b0 = 1.0;
    c.b1 = -2.0;
    c.b2 = 1.0;
    c.a1 = 2.0 * (K * K - 1.0) / a0;
    c.a2 = (1.0 - K / Q + K * K) / a0;
    return c;
}
} // namespace

//==============================================================================
void ReferenceTiltEngine::prepareAnalysis()
{
    const auto n = static_cast<size_t> (fftSize);
    const auto sr = sampleRate;

    hannWindow.resize (n);
    windowPower = 0.0;

    for (size_t i = 0; i < n; ++i)
    {
        // Periodic Hann: the first value is 0, the last is not.
        hannWindow[i] = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / fftSize);
        // The sum of squared window values is used to normalise frame power so the level gate does
        // not depend on FFT size.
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
        // Reverses the low fftOrder bits of i. For example, with order 3, index 1 (001) maps to 4
        // (100).
        for (int m = 0; m < fftOrder; ++m)
            if ((i >> m) & 1)
                reversed |= 1 << (fftOrder - 1 - m);

        bitReverse[static_cast<size_t> (i)] = reversed;
    }

    // Bins run from 20 Hz up to the lower of 20 kHz and 0.45 of the rate, and always skip DC and
    // Nyquist. At 48 kHz with 8192 points this is bins 4 to 3413. At 8 kHz with 1024 points it is
    // bins 3 to 460.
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
        // Each bin's weight is the combined power response of the two K-weighting stages at that
        // bin's frequency.
        binWeight[b] = highPassStage.powerAt (z) * shelfStage.powerAt (z);
    }

    // At 48 kHz with a 2048 hop this is 1 - exp(-2048 / 96000), about 0.0211 per frame.
    spectrumAlpha = 1.0 - std::exp (-hopSize / (2.0 * sr)); // 2 s time constant at one frame per hop
}

//==============================================================================
void ReferenceTiltEngine::analyseFrame() noexcept
{
    const auto n = fftSize;

    // Both channels share one complex transform (left real, right imaginary),
    // written straight into bit-reversed order, oldest sample first.
    double peak = 0.0;

    for (int i = 0; i < n; ++i)
    {
        // ringPos holds the oldest sample, and masking with n - 1 wraps correctly because n is a
        // power of two.
        const auto r = static_cast<size_t> ((ringPos + i) & (n - 1));
        const auto w = hannWindow[static_cast<size_t> (i)];
        fftBuffer[static_cast<size_t> (bitReverse[static_cast<size_t> (i)])] = { w * ringLeft[r], w * ringRight[r] };
        peak = std::max ({ peak, std::abs (ringLeft[r]), std::abs (ringRight[r]) });
    }

    // A NaN peak also fails this test, so such frames are skipped before the transform.
    if (! (peak < ceilingPeak))
        return;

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

    // The power is scaled by the window's energy and the frame length, so the -70 dB gate means
    // the same at every FFT size.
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
        // The first frame is copied, and later frames weigh 1/2, 1/3 and so on. At 48 kHz, 1/47 is
        // still above 0.0211 but 1/48 is not, so roughly the first 47 frames form a plain mean.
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

    // The pivot target is the power-weighted mean of log2 frequency, clamped to 40..8000 Hz.
    const auto centre = std::clamp (moment / total, minPivotLog2, maxPivotLog2);
    pivotTargetLog2 = centre;

    if (! havePivot)
    {
        // The first measured spectrum moves the pivot straight to its centre, without smoothing,
        // unless setPivotHz already supplied one.
        pivotSmoothedLog2 = pivotLog2 = centre;
        havePivot = true;
    }
}

void ReferenceTiltEngine::performFft() noexcept
{
    const auto n = fftSize;
    auto* data = fftBuffer.data();

    // Iterative radix-2 butterflies over input already in bit-reversed order. The first pass, with
    // a span of 2, uses only twiddle 0, and the stride halves as the span doubles.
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
                // b is written before a because it needs the old value of a.
                b = a - t;
                a = a + t;
            }
        }
    }
}
