// The engine's FFT against a direct DFT computed in long double, for every
// size class, window and frame rotation it supports; its portable and AVX
// passes against each other; and the mirrored power read-out.

#include "processor/engine/SpectrumFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>

namespace
{
using Complex = std::complex<long double>;

struct Frame
{
    std::vector<Double2> source; // (real, imaginary) per point, as the engine's ring
    std::vector<double> window;
};

Frame makeRandomFrame (int order, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> value (-1.0, 1.0), gain (0.0, 1.0);

    Frame f;
    for (int i = 0; i < (1 << order); ++i)
    {
        f.source.push_back (Double2 { value (random), value (random) });
        f.window.push_back (gain (random));
    }
    return f;
}

// X[k] = sum of window[i] * source[(start + i) mod N] * e^(-j 2 pi i k / N),
// from a table of e^(-j 2 pi m / N) in long double.
class DirectDft
{
public:
    explicit DirectDft (int n)
    {
        const auto pi = std::acos (-1.0L);
        for (int m = 0; m < n; ++m)
            roots.push_back (std::polar (1.0L, -2.0L * pi * m / n));
    }

    Complex operator() (const Frame& f, int start, int k) const
    {
        const auto n = static_cast<long long> (roots.size());
        Complex sum;
        for (long long i = 0; i < n; ++i)
        {
            const auto& x = f.source[static_cast<size_t> ((start + i) % n)];
            sum += static_cast<long double> (f.window[static_cast<size_t> (i)]) * Complex (x[0], x[1]) * roots[static_cast<size_t> ((i * k) % n)];
        }
        return sum;
    }

private:
    std::vector<Complex> roots;
};

double frameNorm (const Frame& f)
{
    double sum = 0.0;
    for (size_t i = 0; i < f.source.size(); ++i)
        sum += f.window[i] * f.window[i] * (f.source[i][0] * f.source[i][0] + f.source[i][1] * f.source[i][1]);
    return std::sqrt (sum);
}

bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }
} // namespace

TEST (SpectrumFft, MatchesADirectDftForEverySizeRotationAndPasses)
{
    // Orders 3..5 and 8 take the radix-8 gather alone, with one radix-2 pass
    // or with radix-4 passes; 13 is the engine's 48 kHz frame, 16 the largest.
    // Large transforms are checked on a spread of bins.
    const struct
    {
        int order;
        int binStep;
    } cases[] = { { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 8, 1 }, { 9, 1 }, { 13, 61 }, { 16, 997 } };

    for (const auto& c : cases)
    {
        const auto n = 1 << c.order;
        const auto frame = makeRandomFrame (c.order, 77u + static_cast<uint32_t> (c.order));
        const auto tolerance = 1.0e-14 * c.order * frameNorm (frame); // rounding grows with the number of levels
        const DirectDft dft (n);

        SpectrumFft ffts[2];
        ffts[0].prepare (c.order, frame.window, SpectrumFft::Passes::portable);
        ffts[1].prepare (c.order, frame.window, SpectrumFft::Passes::fastest);

        for (int eighth = 0; eighth < 8; eighth += (c.order > 9 ? 3 : 1))
        {
            const auto start = eighth * n / 8;
            std::vector<Complex> expected;
            for (int k = 0; k < n; k += c.binStep)
                expected.push_back (dft (frame, start, k));

            for (auto& fft : ffts)
            {
                SCOPED_TRACE (testing::Message() << "order " << c.order << ", AVX " << fft.usesAvx() << ", start " << eighth << "/8");
                ASSERT_EQ (fft.size(), n);
                fft.transform (frame.source.data(), start);

                for (int k = 0, b = 0; k < n; k += c.binStep, ++b)
                {
                    ASSERT_NEAR (fft.real (k), static_cast<double> (expected[static_cast<size_t> (b)].real()), tolerance) << "bin " << k;
                    ASSERT_NEAR (fft.imag (k), static_cast<double> (expected[static_cast<size_t> (b)].imag()), tolerance) << "bin " << k;
                }
            }
        }
    }
}

TEST (SpectrumFft, PortableAndFastestPassesGiveIdenticalBits)
{
    // The AVX passes do the portable passes' operations in the same order.
    // Without AVX both runs take the portable passes and this holds trivially.
    for (const int order : { 4, 7, 8, 12, 13, 14, 16 })
    {
        SCOPED_TRACE (order);
        const auto frame = makeRandomFrame (order, 9000u + static_cast<uint32_t> (order));
        SpectrumFft portable, fastest;
        portable.prepare (order, frame.window, SpectrumFft::Passes::portable);
        fastest.prepare (order, frame.window, SpectrumFft::Passes::fastest);
        EXPECT_FALSE (portable.usesAvx());

        const auto start = 3 * (1 << order) / 8;
        portable.transform (frame.source.data(), start);
        fastest.transform (frame.source.data(), start);

        for (int k = 0; k < (1 << order); ++k)
        {
            ASSERT_TRUE (sameBits (portable.real (k), fastest.real (k))) << k;
            ASSERT_TRUE (sameBits (portable.imag (k), fastest.imag (k))) << k;
        }
    }
}

TEST (SpectrumFft, ATransformLeavesNoTraceInTheNext)
{
    // Every pass overwrites all of its data: a frame after another gives the
    // same result as on a fresh object.
    const auto first = makeRandomFrame (10, 1), second = makeRandomFrame (10, 2);
    SpectrumFft used, fresh;
    used.prepare (10, second.window);
    fresh.prepare (10, second.window);

    used.transform (first.source.data(), 0);
    used.transform (second.source.data(), 128);
    fresh.transform (second.source.data(), 128);

    for (int k = 0; k < 1024; ++k)
    {
        ASSERT_TRUE (sameBits (used.real (k), fresh.real (k))) << k;
        ASSERT_TRUE (sameBits (used.imag (k), fresh.imag (k))) << k;
    }
}

TEST (SpectrumFft, MirroredPowerWeighsBothMirrorBinsAndSumsThem)
{
    const auto order = 9, n = 1 << order;
    const auto frame = makeRandomFrame (order, 31);
    SpectrumFft fft;
    fft.prepare (order, frame.window);
    fft.transform (frame.source.data(), 0);

    const auto magnitude = [&fft] (int k)
    { return fft.real (k) * fft.real (k) + fft.imag (k) * fft.imag (k); };

    // Odd and even first bins and counts, one bin, none, and up to N/2 - 1.
    const struct
    {
        int first, count;
    } cases[] = { { 1, n / 2 - 1 }, { 2, 10 }, { 3, 10 }, { 4, 11 }, { 5, 1 }, { 6, 1 }, { 7, 2 }, { 9, 0 }, { 100, 155 } };

    std::mt19937 random (5);
    std::uniform_real_distribution<double> weightDistribution (0.0, 3.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "first " << c.first << ", count " << c.count);
        std::vector<double> weights, out (static_cast<size_t> (c.count) + 1, -1.0);
        for (int i = 0; i < c.count; ++i)
            weights.push_back (weightDistribution (random));

        const auto sum = fft.mirroredPower (c.first, c.count, 0.5, weights.data(), out.data());

        double expectedSum = 0.0;
        for (int i = 0; i < c.count; ++i)
        {
            const auto k = c.first + i;
            const auto expected = (magnitude (k) + magnitude (n - k)) * 0.5 * weights[static_cast<size_t> (i)];
            EXPECT_NEAR (out[static_cast<size_t> (i)], expected, 1.0e-15 * expected) << "bin " << k;
            expectedSum += expected;
        }

        EXPECT_NEAR (sum, expectedSum, 1.0e-14 * expectedSum);
        EXPECT_EQ (out.back(), -1.0); // nothing written past the last bin
    }
}
