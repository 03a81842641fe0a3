#pragma once

#include "processor/engine/Double2.h"

#include <vector>

/** Forward complex FFT of a windowed frame that is read straight out of a
    circular buffer: X[k] = sum over i of window[i] * x[(start + i) mod N] * e^(-j 2 pi i k / N),
    no scaling, N = 2^order points, output in natural order.

    The input is N complex samples stored as Double2 (real, imaginary). The
    engine stores its stereo history that way (left, right), so one transform
    analyses both channels.

    How it is computed (decimation in time): the first pass gathers each group
    of eight inputs that belong together in bit-reversed order, applies the
    window and does an 8-point DFT on them, so there is no separate reordering
    pass; then radix-4 passes (one radix-2 pass first when the number of
    levels left is odd). Between passes the data lives in a block layout, two
    real parts then two imaginary parts, so that every later pass works on two
    points per Double2 without shuffling. Twiddle factors are tabulated per
    pass, each computed directly from its angle. The passes exist in portable
    code and for AVX (SpectrumFftPasses.h); both give identical results.

    prepare() is the only operation that allocates; the rest is real-time safe.
*/
class SpectrumFft
{
public:
    static constexpr int minOrder = 3;
    static constexpr int maxOrder = 16;

    enum class Passes
    {
        portable, // SSE2 on x86-64
        fastest   // AVX when the processor has it, else portable
    };

    /** Builds the tables for 2^order points (order in minOrder..maxOrder) and
        the window, which must hold 2^order values. Allocates. */
    void prepare (int order, const std::vector<double>& window, Passes passes = Passes::fastest);

    int size() const noexcept { return numPoints; }
    bool usesAvx() const noexcept { return useAvx; }

    /** Transforms window[i] * source[(start + i) mod N], i = 0 .. N - 1.
        source holds N complex values; start must be a multiple of N / 8, which
        lets each eighth of the frame be read as one contiguous run. */
    void transform (const Double2* source, int start) noexcept;

    /** Bin k (0 .. N - 1) of the latest transform. */
    double real (int k) const noexcept { return data[static_cast<size_t> (k & ~1)][k & 1]; }
    double imag (int k) const noexcept { return data[static_cast<size_t> (k | 1)][k & 1]; }

    /** For the bins k = first + i, i = 0 .. count - 1 (all of them between 1
        and N / 2 - 1): out[i] = (|X[k]|^2 + |X[N - k]|^2) * scale * weights[i].
        Returns the sum of out, added two bins at a time.

        When the input was a + j b for two real signals a and b, |X[k]|^2 +
        |X[N - k]|^2 is twice the power of a at bin k plus twice that of b. */
    double mirroredPower (int first, int count, double scale, const double* weights, double* out) const noexcept;

private:
    double squaredMagnitude (int k) const noexcept;

    int numPoints = 0;
    int order = 0;
    bool useAvx = false;
    bool startsWithRadix2 = false;

    // Block layout: data[2p] holds the real parts of points 2p and 2p + 1,
    // data[2p + 1] their imaginary parts.
    std::vector<Double2> data;

    // Gather pass: for group m, the offset r within each eighth of the frame
    // (m with its order - 3 bits reversed), and the window values
    // w[r + e N/8], e = 0..7, laid out for the passes in use.
    std::vector<int> groupOffset;
    std::vector<Double2> groupWindow;
    std::vector<double> avxGroupWindow;

    // Twiddles of every pass after the first, in the order the passes run,
    // laid out for the passes in use.
    std::vector<Double2> twiddles;
    std::vector<double> avxTwiddles;
};
