// SpectrumFft's passes in portable Double2 code: one complex number per
// Double2 in the gather pass, two points per Double2 (block layout) after it.

#include "processor/engine/SpectrumFftPasses.h"

namespace
{
constexpr double sqrtHalf = 0.707106781186547524400844362104849039;

// The 8-point DFT of z[0..7] in place, natural order in and out; each z is a
// complex number (real, imaginary). avxPasses::dft8 does the same operations.
inline void dft8 (Double2 (&z)[8]) noexcept
{
    Double2 a[4], b[4];
    for (int e = 0; e < 4; ++e)
    {
        a[e] = z[e] + z[e + 4];
        b[e] = z[e] - z[e + 4];
    }

    // Odd outputs are the 4-point DFT of b[e] * W8^e: W8 = (1 - j) / sqrt 2,
    // W8^2 = -j, W8^3 = (-1 - j) / sqrt 2.
    b[1] = (b[1] + timesMinusJ (b[1])) * sqrtHalf;
    b[2] = timesMinusJ (b[2]);
    b[3] = (timesMinusJ (b[3]) - b[3]) * sqrtHalf;

    const auto dft4 = [] (const Double2 (&x)[4], Double2& y0, Double2& y1, Double2& y2, Double2& y3)
    {
        const auto sum02 = x[0] + x[2], difference02 = x[0] - x[2];
        const auto sum13 = x[1] + x[3], rotated13 = timesMinusJ (x[1] - x[3]);
        y0 = sum02 + sum13;
        y2 = sum02 - sum13;
        y1 = difference02 + rotated13;
        y3 = difference02 - rotated13;
    };

    dft4 (a, z[0], z[2], z[4], z[6]);
    dft4 (b, z[1], z[3], z[5], z[7]);
}
} // namespace

namespace portablePasses
{
void gatherPass (Double2* data, const Double2* const* runs, const int* groupOffset, const Double2* window, int numGroups) noexcept
{
    for (int m = 0; m < numGroups; ++m, window += 8, data += 8)
    {
        const auto r = groupOffset[m];

        Double2 z[8];
        for (int e = 0; e < 8; ++e)
            z[e] = runs[e][r] * window[e];

        dft8 (z);

        // From (real, imaginary) per point to the block layout.
        for (int k = 0; k < 8; k += 2)
        {
            data[k] = Double2 { z[k][0], z[k + 1][0] };
            data[k + 1] = Double2 { z[k][1], z[k + 1][1] };
        }
    }
}

void radix2Pass (Double2* data, int numPoints, int half, const Double2* factors) noexcept
{
    for (int start = 0; start < numPoints; start += 2 * half)
    {
        auto* lower = data + start;
        auto* upper = lower + half;
        const auto* w = factors;

        for (int k = 0; k < half; k += 2, w += 2)
        {
            const auto ar = lower[k], ai = lower[k + 1];
            const auto br = upper[k], bi = upper[k + 1];
            const auto tr = br * w[0] - bi * w[1];
            const auto ti = bi * w[0] + br * w[1];
            lower[k] = ar + tr;
            lower[k + 1] = ai + ti;
            upper[k] = ar - tr;
            upper[k + 1] = ai - ti;
        }
    }
}

void radix4Pass (Double2* data, int numPoints, int quarter, const Double2* factors) noexcept
{
    // Two decimation-in-time levels at once. With a1..a3 the points one, two
    // and three quarters on and W = e^(-j 2 pi / (4 quarter)):
    // A1 = W^2k a1, A2 = W^k a2, A3 = W^3k a3, t0/t1 = a0 +/- A1, t2/t3 = A2 +/- A3;
    // then y0 = t0 + t2, y1 = t1 - j t3, y2 = t0 - t2, y3 = t1 + j t3.
    const auto rotate = [] (Double2 re, Double2 im, const Double2* w, Double2& outRe, Double2& outIm)
    {
        outRe = re * w[0] - im * w[1];
        outIm = im * w[0] + re * w[1];
    };

    for (int start = 0; start < numPoints; start += 4 * quarter)
    {
        auto* p0 = data + start;
        auto* p1 = p0 + quarter;
        auto* p2 = p1 + quarter;
        auto* p3 = p2 + quarter;
        const auto* w = factors;

        for (int k = 0; k < quarter; k += 2, w += 6)
        {
            Double2 A1r, A1i, A2r, A2i, A3r, A3i;
            rotate (p1[k], p1[k + 1], w + 2, A1r, A1i);
            rotate (p2[k], p2[k + 1], w, A2r, A2i);
            rotate (p3[k], p3[k + 1], w + 4, A3r, A3i);

            const auto a0r = p0[k], a0i = p0[k + 1];
            const auto t0r = a0r + A1r, t0i = a0i + A1i;
            const auto t1r = a0r - A1r, t1i = a0i - A1i;
            const auto t2r = A2r + A3r, t2i = A2i + A3i;
            const auto t3r = A2r - A3r, t3i = A2i - A3i;

            p0[k] = t0r + t2r;
            p0[k + 1] = t0i + t2i;
            p2[k] = t0r - t2r;
            p2[k + 1] = t0i - t2i;
            p1[k] = t1r + t3i;
            p1[k + 1] = t1i - t3r;
            p3[k] = t1r - t3i;
            p3[k + 1] = t1i + t3r;
        }
    }
}
} // namespace portablePasses
