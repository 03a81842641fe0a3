#pragma once

#include "processor/engine/Double2.h"

/** Coefficients of the tilt's first-order high shelves, stage 2i being the
    lower and 2i + 1 the upper shelf of band i. */
struct ShelfCoefficients
{
    static constexpr int numBands = 3;
    static constexpr int numStages = 2 * numBands;

    // The two numbers that define a stage: the one-pole gain G of the
    // trapezoidal low-pass and the shelf amount K (gain 1 at 0 Hz, 1 + K at
    // half the rate).
    double G[numStages] = {};
    double K[numStages] = {};

    // The same stages in the form the per-sample loop runs, with d = x - s:
    // s += d * twoG and x += d * mix, where twoG = 2G and mix = K (1 - G),
    // both lanes alike so one Double2 serves left and right.
    Double2 twoG[numStages] = {};
    Double2 mix[numStages] = {};
};

/** Designs the six shelves for a tilt (dB/oct) and a pivot (log2 Hz).

    Each band's two shelves are computed together, one per lane. The per-band
    powers of ten depend on the tilt alone and are kept while it stays the
    same; a design whose tilt and pivot are bitwise those of the previous one
    is skipped, since it would give the very same coefficients. */
class ShelfDesign
{
public:
    /** Takes the rate in Hz and the band tables: offsets in octaves from the
        pivot, and dB of shelf gain per dB/oct of tilt. Forgets any design. */
    void prepare (double sampleRate, const double (&offsetsOctaves)[ShelfCoefficients::numBands], const double (&weights)[ShelfCoefficients::numBands]) noexcept;

    /** Writes the stages for this tilt and pivot into out, unless they are
        those of the previous call, in which case out is left as it is. */
    void design (double tilt, double pivotLog2, ShelfCoefficients& out) noexcept;

private:
    void updateBandGains (double tilt) noexcept;

    double halfRate = 0.0, widthLimit = 0.0, piOverRate = 0.0;
    double bandWeights[ShelfCoefficients::numBands] = {};
    Double2 bandOffsetFactors[ShelfCoefficients::numBands] = {}; // 2^-offset, 2^+offset

    // Per band, for the tilt they were made for, with e = 10^(w tilt / 20): sqrt e, e^2.
    double gainTilt = 0.0;
    bool haveGains = false;
    double bandSqrtE[ShelfCoefficients::numBands] = {};
    double bandESquared[ShelfCoefficients::numBands] = {};

    double designedTilt = 0.0, designedPivotLog2 = 0.0;
    bool haveDesign = false;
};
