#pragma once

#include <complex>

/** One second-order filter stage with a0 = 1:
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).

    The engine only evaluates its power response; no audio runs through it.
*/
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    /** Squared magnitude of H at z, where z stands for z^-1 on the unit circle. */
    double powerAt (std::complex<double> z) const noexcept
    {
        const auto z2 = z * z;
        const auto num = b0 + b1 * z + b2 * z2;
        const auto den = 1.0 + a1 * z + a2 * z2;
        const auto h = num / den;
        return h.real() * h.real() + h.imag() * h.imag();
    }
};
