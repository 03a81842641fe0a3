#include "processor/engine/ShelfDesign.h"

#include "processor/engine/FastTan.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

Double2 squareRoot (Double2 x) noexcept
{
    return Double2 { std::sqrt (x[0]), std::sqrt (x[1]) };
}
} // namespace

void ShelfDesign::prepare (double sampleRate, const double (&offsetsOctaves)[ShelfCoefficients::numBands], const double (&weights)[ShelfCoefficients::numBands]) noexcept
{
    halfRate = 0.5 * sampleRate;
    widthLimit = 0.4 * sampleRate; // the shelf's width is measured no higher, so tan's argument stays <= 0.4 pi
    piOverRate = pi / sampleRate;

    for (int band = 0; band < ShelfCoefficients::numBands; ++band)
    {
        bandWeights[band] = weights[band];
        bandOffsetFactors[band] = Double2 { std::exp2 (-offsetsOctaves[band]), std::exp2 (offsetsOctaves[band]) };
    }

    haveGains = false;
    haveDesign = false;
}

void ShelfDesign::updateBandGains (double tilt) noexcept
{
    if (haveGains && sameBits (tilt, gainTilt))
        return;

    for (int band = 0; band < ShelfCoefficients::numBands; ++band)
    {
        const auto e = std::pow (10.0, bandWeights[band] * tilt / 20.0); // the band's dB as a linear gain
        bandSqrtE[band] = std::sqrt (e);
        bandESquared[band] = e * e;
    }

    gainTilt = tilt;
    haveGains = true;
}

void ShelfDesign::design (double tilt, double pivotLog2, ShelfCoefficients& out) noexcept
{
    if (haveDesign && sameBits (tilt, designedTilt) && sameBits (pivotLog2, designedPivotLog2))
        return;

    updateBandGains (tilt);

    // 2^(pivot -+ offset) as one power of two times the band's constants.
    const auto pivotHz = splat (std::exp2 (pivotLog2));

    for (int band = 0; band < ShelfCoefficients::numBands; ++band)
    {
        // Lane 0 is the lower shelf (stage 2 band), lane 1 the upper.
        const auto f0 = pivotHz * bandOffsetFactors[band];
        const auto fp = splat (bandSqrtE[band]) * f0;
        const auto A = splat (halfRate) / fp;
        const auto fw = f0 < widthLimit ? f0 : splat (widthLimit);
        const auto B = fw / fp;

        const auto AA = A * A;
        const auto BB = B * B;
        const auto a = AA / (AA + 1.0);
        const auto b = BB / (BB + 1.0);
        const auto g = squareRoot ((a - b) / b) * tanUpTo0point4Pi (fw * piOverRate);
        const auto gPlusOne = g + 1.0;

        const auto G = g / gPlusOne;
        const auto K = squareRoot ((splat (bandESquared[band]) * A * A + 1.0) / (AA + 1.0)) - 1.0;

        // 1 - G is 1 / (g + 1); dividing by g + 1 avoids the cancellation of
        // 1 - G when G is near 1. K = 0 (zero tilt) gives mix = 0 exactly.
        const auto mix = K / gPlusOne;
        const auto twoG = G + G;

        for (int side = 0; side < 2; ++side)
        {
            const auto stage = 2 * band + side;
            out.G[stage] = G[side];
            out.K[stage] = K[side];
            out.twoG[stage] = splat (twoG[side]);
            out.mix[stage] = splat (mix[side]);
        }
    }

    designedTilt = tilt;
    designedPivotLog2 = pivotLog2;
    haveDesign = true;
}
