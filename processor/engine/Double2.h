#pragma once

#include <cstdint>
#include <cstring>

// Two doubles handled as one value: the left and right channel of a sample,
// one complex number (real, imaginary), or two neighbouring points of a
// transform. GCC and Clang put it in one SSE2 register on x86-64 (the
// baseline every x86-64 processor has) and one NEON register on ARM.
// Arithmetic is lane by lane and rounds exactly like the same scalar
// operation, so code written with it gives the scalar code's results.

#if ! defined(__GNUC__) && ! defined(__clang__)
#error "the engine needs the GCC/Clang vector extensions (GCC, Clang or clang-cl)"
#endif

typedef double Double2 __attribute__ ((vector_size (16)));
typedef float Float2 __attribute__ ((vector_size (8)));
typedef std::int64_t Int64x2 __attribute__ ((vector_size (16)));

inline Double2 splat (double x) noexcept { return Double2 { x, x }; }

/** Reads two doubles from memory of any alignment. */
inline Double2 loadUnaligned (const double* p) noexcept
{
    Double2 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void storeUnaligned (double* p, Double2 v) noexcept { std::memcpy (p, &v, sizeof (v)); }

inline Double2 swapLanes (Double2 v) noexcept { return Double2 { v[1], v[0] }; }

/** Both lanes rounded to float, the same rounding as static_cast<float>. */
inline Float2 toFloat2 (Double2 v) noexcept { return __builtin_convertvector(v, Float2); }

/** Each lane unchanged when finite (bit for bit, -0.0 included), +0.0 when
    NaN or infinite: x - x is 0 exactly for finite x and NaN otherwise. */
inline Double2 finiteOrZero (Double2 x) noexcept
{
    const auto finite = (x - x) == Double2 {};
    return (Double2) ((Int64x2) x & (Int64x2) finite);
}

/** The complex number (re, im) times -j: (im, -re). Multiplying by -1
    negates exactly, and compiles to a swap and one multiplication. */
inline Double2 timesMinusJ (Double2 z) noexcept { return swapLanes (z) * Double2 { 1.0, -1.0 }; }
