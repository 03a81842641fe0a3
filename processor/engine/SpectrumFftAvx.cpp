// SpectrumFft's passes for processors with AVX. Only these functions are
// compiled for AVX (by attribute, not for the whole file), so nothing that
// the rest of the program shares can pick up AVX instructions; they run
// only after avxPasses::isSupported() said yes.
//
// One Double4 holds two neighbouring pairs of points of the block layout:
// (real 2p, real 2p + 1, imaginary 2p, imaginary 2p + 1), or, in the gather
// pass, one complex number of each of two groups. The operations are those of
// SpectrumFftPortable.cpp in the same order, so the results are identical.

#include "processor/engine/SpectrumFftPasses.h"

#if VELLAMOR_FFT_HAS_AVX

#include <cstring>

#define AVX_FUNCTION __attribute__ ((target ("avx")))

namespace
{
typedef double Double4 __attribute__ ((vector_size (32)));

constexpr double sqrtHalf = 0.707106781186547524400844362104849039;

AVX_FUNCTION inline Double4 load4 (const void* p) noexcept
{
    Double4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

AVX_FUNCTION inline void store4 (void* p, const Double4& v) noexcept { std::memcpy (p, &v, sizeof (v)); }

// (a, b, c, d) -> (c, d, a, b): real and imaginary pairs change places.
AVX_FUNCTION inline Double4 swapHalves (const Double4& v) noexcept { return __builtin_shufflevector (v, v, 2, 3, 0, 1); }

// Both complex numbers (re, im) of v times -j: (im, -re).
AVX_FUNCTION inline Double4 timesMinusJ (const Double4& v) noexcept
{
    const Double4 sign { 1.0, -1.0, 1.0, -1.0 };
    return __builtin_shufflevector (v, v, 1, 0, 3, 2) * sign;
}

// Two points (real pair, imaginary pair) times their twiddles: w[0..3] the
// real parts twice, w[4..7] the imaginary parts negated and as they are.
AVX_FUNCTION inline Double4 rotate (const Double4& v, const double* w) noexcept
{
    return v * load4 (w) + swapHalves (v) * load4 (w + 4);
}

AVX_FUNCTION inline void dft4 (const Double4 (&x)[4], Double4& y0, Double4& y1, Double4& y2, Double4& y3) noexcept
{
    const auto sum02 = x[0] + x[2], difference02 = x[0] - x[2];
    const auto sum13 = x[1] + x[3], rotated13 = timesMinusJ (x[1] - x[3]);
    y0 = sum02 + sum13;
    y2 = sum02 - sum13;
    y1 = difference02 + rotated13;
    y3 = difference02 - rotated13;
}

AVX_FUNCTION inline void dft8 (Double4 (&z)[8]) noexcept
{
    Double4 a[4], b[4];
    for (int e = 0; e < 4; ++e)
    {
        a[e] = z[e] + z[e + 4];
        b[e] = z[e] - z[e + 4];
    }

    b[1] = (b[1] + timesMinusJ (b[1])) * sqrtHalf;
    b[2] = timesMinusJ (b[2]);
    b[3] = (timesMinusJ (b[3]) - b[3]) * sqrtHalf;

    dft4 (a, z[0], z[2], z[4], z[6]);
    dft4 (b, z[1], z[3], z[5], z[7]);
}
} // namespace

namespace avxPasses
{
bool isSupported() noexcept
{
    return __builtin_cpu_supports ("avx");
}

AVX_FUNCTION void gatherPass (Double2* data, const Double2* const* runs, const int* groupOffset, const double* window, int numGroups) noexcept
{
    for (int m = 0; m < numGroups; m += 2, window += 32, data += 16)
    {
        const auto r0 = groupOffset[m], r1 = groupOffset[m + 1];

        Double4 z[8];
        for (int e = 0; e < 8; ++e)
        {
            const auto first = runs[e][r0], second = runs[e][r1];
            z[e] = Double4 { first[0], first[1], second[0], second[1] } * load4 (window + 4 * e);
        }

        dft8 (z);

        // Points k, k + 1 of each group into the block layout: the first
        // group's pair goes to data[k], the second's eight points later.
        for (int k = 0; k < 8; k += 2)
        {
            const auto re = __builtin_shufflevector (z[k], z[k + 1], 0, 4, 2, 6);
            const auto im = __builtin_shufflevector (z[k], z[k + 1], 1, 5, 3, 7);
            store4 (data + k, __builtin_shufflevector (re, im, 0, 1, 4, 5));
            store4 (data + 8 + k, __builtin_shufflevector (re, im, 2, 3, 6, 7));
        }
    }
}

AVX_FUNCTION void radix2Pass (Double2* data, int numPoints, int half, const double* factors) noexcept
{
    for (int start = 0; start < numPoints; start += 2 * half)
    {
        auto* lower = data + start;
        auto* upper = lower + half;
        const auto* w = factors;

        for (int k = 0; k < half; k += 2, w += 8)
        {
            const auto a = load4 (lower + k);
            const auto t = rotate (load4 (upper + k), w);
            store4 (lower + k, a + t);
            store4 (upper + k, a - t);
        }
    }
}

AVX_FUNCTION void radix4Pass (Double2* data, int numPoints, int quarter, const double* factors) noexcept
{
    // As the portable pass: y0 = t0 + t2, y1 = t1 - j t3, y2 = t0 - t2,
    // y3 = t1 + j t3, where -j t3 = (t3 imaginary, -t3 real).
    const Double4 realPlusImagMinus { 1.0, 1.0, -1.0, -1.0 };

    for (int start = 0; start < numPoints; start += 4 * quarter)
    {
        auto* p0 = data + start;
        auto* p1 = p0 + quarter;
        auto* p2 = p1 + quarter;
        auto* p3 = p2 + quarter;
        const auto* w = factors;

        for (int k = 0; k < quarter; k += 2, w += 24)
        {
            const auto A1 = rotate (load4 (p1 + k), w + 8);
            const auto A2 = rotate (load4 (p2 + k), w);
            const auto A3 = rotate (load4 (p3 + k), w + 16);
            const auto a0 = load4 (p0 + k);

            const auto t0 = a0 + A1, t1 = a0 - A1;
            const auto t2 = A2 + A3, t3 = A2 - A3;
            const auto minusJT3 = swapHalves (t3) * realPlusImagMinus;

            store4 (p0 + k, t0 + t2);
            store4 (p2 + k, t0 - t2);
            store4 (p1 + k, t1 + minusJT3);
            store4 (p3 + k, t1 - minusJT3);
        }
    }
}
} // namespace avxPasses

#endif
