#pragma once

#include "processor/engine/Double2.h"

// The passes of SpectrumFft, once in portable Double2 code (SSE2 on x86-64,
// the baseline every such processor has) and once for AVX, which does two
// pairs of points per instruction. Both sets perform the same operations in
// the same order, so they give the same results bit for bit; only the layout
// of their tables differs.
//
// Data is in SpectrumFft's block layout: data[2p] holds the real parts of
// points 2p and 2p + 1, data[2p + 1] their imaginary parts.

namespace portablePasses
{
/** The window and an 8-point DFT on each group of eight inputs that belong
    together in bit-reversed order: group m reads runs[e][groupOffset[m]] for
    e = 0..7 and writes points 8m .. 8m + 7. window holds, per group and e,
    the window value in both lanes. */
void gatherPass (Double2* data, const Double2* const* runs, const int* groupOffset, const Double2* window, int numGroups) noexcept;

/** One decimation-in-time level joining blocks of half points; factors per
    pair of points: W^k (real parts, imaginary parts). */
void radix2Pass (Double2* data, int numPoints, int half, const Double2* factors) noexcept;

/** Two levels at once joining blocks of quarter points; factors per pair of
    points: W^k, W^2k, W^3k (real parts, imaginary parts of each). */
void radix4Pass (Double2* data, int numPoints, int quarter, const Double2* factors) noexcept;
} // namespace portablePasses

#if (defined(__x86_64__) || defined(__i386__)) && ! defined(VELLAMOR_PORTABLE_FFT)
#define VELLAMOR_FFT_HAS_AVX 1

namespace avxPasses
{
/** True when the processor and the operating system support AVX. */
bool isSupported() noexcept;

/** As portablePasses::gatherPass, two groups at a time (numGroups is even);
    window holds per pair of groups and e: w of the first group twice, then w
    of the second twice. */
void gatherPass (Double2* data, const Double2* const* runs, const int* groupOffset, const double* window, int numGroups) noexcept;

/** As portablePasses::radix2Pass; factors per pair of points: the real parts
    twice, then the imaginary parts negated and as they are. */
void radix2Pass (Double2* data, int numPoints, int half, const double* factors) noexcept;

/** As portablePasses::radix4Pass, with factors laid out as for radix2Pass. */
void radix4Pass (Double2* data, int numPoints, int quarter, const double* factors) noexcept;
} // namespace avxPasses
#endif
