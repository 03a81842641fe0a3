// The shelf design against the trapezoidal shelf formulas written out
// operation by operation with the library's pow, exp2 and tan; its tangent
// against the library's; and its skipping of designs that would change nothing.

#include "processor/engine/FastTan.h"
#include "processor/engine/ShelfDesign.h"
#include "processor/engine/TiltEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

struct Stage
{
    double G, K;
};

// One stage's G and K from the tilt, the pivot and the band tables, operation
// by operation and without any shortcut.
Stage literalStage (double sampleRate, double tilt, double pivotLog2, int stage)
{
    const auto band = stage / 2;
    const auto offset = TiltEngine::bandOffsetsOctaves[band];
    const auto e = std::pow (10.0, TiltEngine::bandWeights[band] * tilt / 20.0);
    const auto s = std::sqrt (e);
    const auto f0 = std::exp2 (stage % 2 == 0 ? pivotLog2 - offset : pivotLog2 + offset);

    const auto fp = s * f0;
    const auto A = 0.5 * sampleRate / fp;
    const auto fw = std::min (0.4 * sampleRate, f0);
    const auto B = fw / fp;
    const auto a = A * A / (A * A + 1.0);
    const auto b = B * B / (B * B + 1.0);
    const auto g = std::sqrt ((a - b) / b) * std::tan (pi * fw / sampleRate);
    return { g / (g + 1.0), std::sqrt ((e * e * A * A + 1.0) / (A * A + 1.0)) - 1.0 };
}

ShelfDesign preparedDesign (double sampleRate)
{
    ShelfDesign design;
    design.prepare (sampleRate, TiltEngine::bandOffsetsOctaves, TiltEngine::bandWeights);
    return design;
}

bool sameBits (const ShelfCoefficients& a, const ShelfCoefficients& b)
{
    return std::memcmp (&a, &b, sizeof (ShelfCoefficients)) == 0;
}
} // namespace

TEST (FastTan, MatchesTheLibraryUpTo0point4Pi)
{
    // Relative error against tan in long double, on a fine grid and at the ends.
    double worst = 0.0;
    for (int i = 1; i <= 40000; i += 2)
    {
        const auto x = 0.4 * pi * i / 40000.0;
        const auto y = tanUpTo0point4Pi (Double2 { x, 0.4 * pi - x + 1.0e-9 });
        worst = std::max (worst, std::abs (y[0] / static_cast<double> (std::tan (static_cast<long double> (x))) - 1.0));
        worst = std::max (worst, std::abs (y[1] / static_cast<double> (std::tan (static_cast<long double> (0.4 * pi - x + 1.0e-9))) - 1.0));
    }

    EXPECT_LT (worst, 1.0e-15);
    EXPECT_EQ (tanUpTo0point4Pi (splat (0.0))[0], 0.0);
    EXPECT_NEAR (tanUpTo0point4Pi (splat (0.4 * pi))[1], std::tan (0.4 * pi), 1.0e-15 * std::tan (0.4 * pi));
}

TEST (ShelfDesign, MatchesTheDesignFormulasToRounding)
{
    const double rates[] = { 8000, 22050, 44100, 48000, 96000, 192000 };
    const double tilts[] = { -2.0, -1.3, -0.01, 1.0e-9, 0.5, 1.0, 2.0 };
    const double pivotsHz[] = { 40, 97.5, 250, 1000, 3300, 8000 };

    for (const auto rate : rates)
    {
        auto design = preparedDesign (rate);

        for (const auto tilt : tilts)
        {
            for (const auto pivotHz : pivotsHz)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, tilt " << tilt << ", pivot " << pivotHz << " Hz");
                ShelfCoefficients c;
                design.design (tilt, std::log2 (pivotHz), c);

                for (int k = 0; k < ShelfCoefficients::numStages; ++k)
                {
                    const auto expected = literalStage (rate, tilt, std::log2 (pivotHz), k);
                    EXPECT_NEAR (c.G[k], expected.G, 1.0e-13 * expected.G) << "stage " << k;
                    // K = sqrt (...) - 1 carries the rounding of a value near 1: an
                    // absolute 2^-52 in either formula, whatever the size of K.
                    EXPECT_NEAR (c.K[k], expected.K, 1.0e-13 * std::abs (expected.K) + 4.5e-16) << "stage " << k;

                    // The per-sample forms, in both lanes alike.
                    EXPECT_EQ (c.twoG[k][0], 2.0 * c.G[k]);
                    EXPECT_NEAR (c.mix[k][0], c.K[k] * (1.0 - c.G[k]), 1.0e-14 * std::abs (c.K[k]));
                    EXPECT_EQ (c.twoG[k][1], c.twoG[k][0]);
                    EXPECT_EQ (c.mix[k][1], c.mix[k][0]);
                }
            }
        }
    }
}

TEST (ShelfDesign, ZeroTiltGivesExactlyNoShelf)
{
    for (const double rate : { 22050.0, 48000.0 })
    {
        auto design = preparedDesign (rate);

        for (const double tilt : { 0.0, -0.0 })
        {
            ShelfCoefficients c;
            design.design (tilt, std::log2 (1234.0), c);

            for (int k = 0; k < ShelfCoefficients::numStages; ++k)
            {
                EXPECT_EQ (c.K[k], 0.0) << k;
                EXPECT_EQ (c.mix[k][0], 0.0) << k;
                EXPECT_GT (c.G[k], 0.0) << k; // the low-passes still run, so their states stay current
            }
        }
    }
}

TEST (ShelfDesign, RedesignsOnlyWhenTiltPivotOrRateChange)
{
    auto design = preparedDesign (48000);
    ShelfCoefficients first, out;
    design.design (0.8, 10.0, first);

    // The same tilt and pivot: out is not written at all.
    out.G[0] = -1.0;
    design.design (0.8, 10.0, out);
    EXPECT_EQ (out.G[0], -1.0);

    // Any change, however small, designs again.
    const struct
    {
        double tilt, pivotLog2;
    } changes[] = { { 0.8, std::nextafter (10.0, 11.0) }, { std::nextafter (0.8, 1.0), 10.0 }, { 0.8, 10.0 } };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (testing::Message() << change.tilt << ", " << change.pivotLog2);
        out = ShelfCoefficients {};
        design.design (change.tilt, change.pivotLog2, out);
        EXPECT_GT (out.G[0], 0.0);
    }

    // The last design was 0.8, 10 again, and it equals the first one.
    EXPECT_TRUE (sameBits (out, first));

    // A new rate forgets the design, even for the same tilt and pivot.
    design.prepare (96000, TiltEngine::bandOffsetsOctaves, TiltEngine::bandWeights);
    out = first;
    design.design (0.8, 10.0, out);
    EXPECT_LT (out.G[0], first.G[0]); // the same frequency is a smaller fraction of a higher rate
}
