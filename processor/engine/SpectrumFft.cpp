#include "processor/engine/SpectrumFft.h"

#include "processor/engine/SpectrumFftPasses.h"

#include <cassert>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;

int reverseBits (int value, int numBits)
{
    int reversed = 0;
    for (int bit = 0; bit < numBits; ++bit)
        if ((value >> bit) & 1)
            reversed |= 1 << (numBits - 1 - bit);
    return reversed;
}

// W^(f k) and W^(f (k + 1)), W = e^(-j 2 pi / span), as (real parts,
// imaginary parts); each from its exact angle, so every twiddle is as
// accurate as cos and sin themselves.
void twiddlePair (int f, int k, int span, Double2& re, Double2& im)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        const auto angle = -twoPi * static_cast<double> (f * (k + lane)) / static_cast<double> (span);
        re[lane] = std::cos (angle);
        im[lane] = std::sin (angle);
    }
}
} // namespace

//==============================================================================
void SpectrumFft::prepare (int newOrder, const std::vector<double>& window, Passes passes)
{
    assert (newOrder >= minOrder && newOrder <= maxOrder);
    assert (window.size() == static_cast<size_t> (1) << newOrder);

    order = newOrder;
    numPoints = 1 << order;
    const auto eighth = numPoints / 8;

    useAvx = false;
#if VELLAMOR_FFT_HAS_AVX
    useAvx = passes == Passes::fastest && eighth % 2 == 0 && avxPasses::isSupported();
#else
    (void) passes;
#endif

    data.assign (static_cast<size_t> (numPoints), Double2 {});

    groupOffset.resize (static_cast<size_t> (eighth));
    groupWindow.clear();
    avxGroupWindow.clear();

    for (int m = 0; m < eighth; ++m)
        groupOffset[static_cast<size_t> (m)] = reverseBits (m, order - 3);

    const auto windowAt = [&] (int m, int e)
    { return window[static_cast<size_t> (groupOffset[static_cast<size_t> (m)] + e * eighth)]; };

    if (useAvx)
    {
        for (int m = 0; m < eighth; m += 2)
            for (int e = 0; e < 8; ++e)
                for (const auto w : { windowAt (m, e), windowAt (m, e), windowAt (m + 1, e), windowAt (m + 1, e) })
                    avxGroupWindow.push_back (w);
    }
    else
    {
        for (int m = 0; m < eighth; ++m)
            for (int e = 0; e < 8; ++e)
                groupWindow.push_back (splat (windowAt (m, e)));
    }

    // Twiddles, in the order the passes read them: for each pair of points
    // k, k + 1 of a pass, W^(f k) for f = 1 .. numFactors, W = e^(-j 2 pi / span).
    twiddles.clear();
    avxTwiddles.clear();
    const auto levelsLeft = order - 3;
    startsWithRadix2 = levelsLeft % 2 != 0;
    int span = 8;

    const auto appendPass = [this, &span] (int numFactors)
    {
        for (int k = 0; k < span / (numFactors + 1); k += 2)
        {
            for (int f = 1; f <= numFactors; ++f)
            {
                Double2 re, im;
                twiddlePair (f, k, span, re, im);

                if (useAvx)
                {
                    for (const auto w : { re[0], re[1], re[0], re[1], -im[0], -im[1], im[0], im[1] })
                        avxTwiddles.push_back (w);
                }
                else
                {
                    twiddles.push_back (re);
                    twiddles.push_back (im);
                }
            }
        }
    };

    if (startsWithRadix2)
    {
        span *= 2;
        appendPass (1);
    }

    while (span < numPoints)
    {
        span *= 4;
        appendPass (3);
    }
}

//==============================================================================
void SpectrumFft::transform (const Double2* source, int start) noexcept
{
    const auto n = numPoints;
    const auto eighth = n / 8;
    assert (start % eighth == 0);

    const Double2* runs[8];
    for (int e = 0; e < 8; ++e)
        runs[e] = source + ((start + e * eighth) & (n - 1));

    auto* points = data.data();
    int span = 8;

#if VELLAMOR_FFT_HAS_AVX
    if (useAvx)
    {
        const auto* factors = avxTwiddles.data();
        avxPasses::gatherPass (points, runs, groupOffset.data(), avxGroupWindow.data(), eighth);

        if (startsWithRadix2)
        {
            avxPasses::radix2Pass (points, n, span, factors);
            factors += 4 * span; // 8 doubles per pair of points, span / 2 pairs
            span *= 2;
        }

        for (; span < n; span *= 4)
        {
            avxPasses::radix4Pass (points, n, span, factors);
            factors += 12 * span; // 24 doubles per pair of points, span / 2 pairs
        }

        return;
    }
#endif

    const auto* factors = twiddles.data();
    portablePasses::gatherPass (points, runs, groupOffset.data(), groupWindow.data(), eighth);

    if (startsWithRadix2)
    {
        portablePasses::radix2Pass (points, n, span, factors);
        factors += span; // 2 Double2 per pair of points, span / 2 pairs
        span *= 2;
    }

    for (; span < n; span *= 4)
    {
        portablePasses::radix4Pass (points, n, span, factors);
        factors += 3 * span; // 6 Double2 per pair of points, span / 2 pairs
    }
}

//==============================================================================
double SpectrumFft::squaredMagnitude (int k) const noexcept
{
    const auto re = real (k), im = imag (k);
    return re * re + im * im;
}

double SpectrumFft::mirroredPower (int first, int count, double scale, const double* weights, double* out) const noexcept
{
    assert (count <= 0 || (first >= 1 && first + count - 1 < numPoints / 2));

    const auto n = numPoints;
    const auto single = [&] (int i)
    {
        const auto k = first + i;
        out[i] = (squaredMagnitude (k) + squaredMagnitude (n - k)) * scale * weights[i];
        return out[i];
    };

    double sum = 0.0;
    int i = 0;

    if (count > 0 && first % 2 != 0)
        sum += single (i++);

    if (i + 1 < count)
    {
        // Bins k, k + 1 (k even) share a block; their mirrors N - k and
        // N - k - 1 lie in two blocks, the lower of which holds the upper
        // mirror of the next pair, so each block's magnitudes are found once.
        const Double2* blocks = data.data();
        double* __restrict power = out;
        const auto blockMagnitudes = [blocks] (int k)
        {
            const auto re = blocks[k], im = blocks[k + 1];
            return re * re + im * im;
        };

        Double2 sums {};
        auto mirrorAbove = blockMagnitudes (n - (first + i)); // bins N - k, N - k + 1

        for (; i + 1 < count; i += 2)
        {
            const auto k = first + i;
            const auto mirrorBelow = blockMagnitudes (n - k - 2); // bins N - k - 2, N - k - 1
            const auto p = (blockMagnitudes (k) + Double2 { mirrorAbove[0], mirrorBelow[1] }) * scale * loadUnaligned (weights + i);
            storeUnaligned (power + i, p);
            sums = sums + p;
            mirrorAbove = mirrorBelow;
        }

        sum += sums[0] + sums[1];
    }

    if (i < count)
        sum += single (i);

    return sum;
}
