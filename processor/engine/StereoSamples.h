#pragma once

#include "processor/engine/Double2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Moves samples between the host's float channels and Double2 (left, right)
// frames, one or two frames at a time. Reading widens each float exactly and
// replaces a NaN or infinite sample by +0.0; writing rounds to the nearest
// float, as static_cast<float> does. With Stereo false only the left channel
// is touched and the right lane reads as 0.

template <bool Stereo>
struct StereoSamples
{
    /** Frames i and i + 1. */
    static void read2 (const float* left, const float* right, Double2& first, Double2& second) noexcept
    {
#if defined(__SSE2__)
        // (l0, l1) and (r0, r1) interleave into (l0, r0, l1, r1): one
        // finiteness test for all four, then one widening per frame.
        const auto l = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (left)));
        const auto r = Stereo ? _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (right))) : _mm_setzero_ps();
        const auto frames = finiteOrZero (_mm_unpacklo_ps (l, r));
        first = _mm_cvtps_pd (frames);
        second = _mm_cvtps_pd (_mm_movehl_ps (frames, frames));
#else
        first = read1 (left, right);
        second = read1 (left + 1, Stereo ? right + 1 : right);
#endif
    }

    static Double2 read1 (const float* left, const float* right) noexcept
    {
#if defined(__SSE2__)
        const auto r = Stereo ? _mm_load_ss (right) : _mm_setzero_ps();
        return _mm_cvtps_pd (finiteOrZero (_mm_unpacklo_ps (_mm_load_ss (left), r)));
#else
        return ::finiteOrZero (Double2 { static_cast<double> (left[0]), Stereo ? static_cast<double> (right[0]) : 0.0 });
#endif
    }

    static void write2 (float* left, float* right, Double2 first, Double2 second) noexcept
    {
#if defined(__SSE2__)
        // (l0, r0) and (l1, r1) narrow and interleave into (l0, l1, r0, r1).
        const auto frames = _mm_unpacklo_ps (_mm_cvtpd_ps (first), _mm_cvtpd_ps (second));
        _mm_storel_pi (reinterpret_cast<__m64*> (left), frames);

        if (Stereo)
            _mm_storeh_pi (reinterpret_cast<__m64*> (right), frames);
#else
        write1 (left, right, first);
        write1 (left + 1, Stereo ? right + 1 : right, second);
#endif
    }

    static void write1 (float* left, float* right, Double2 frame) noexcept
    {
        const auto narrowed = toFloat2 (frame);
        left[0] = narrowed[0];

        if (Stereo)
            right[0] = narrowed[1];
    }

private:
#if defined(__SSE2__)
    static __m128 finiteOrZero (__m128 x) noexcept
    {
        // x - x is 0 exactly for finite x and NaN otherwise.
        return _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), _mm_setzero_ps()));
    }
#endif
};
