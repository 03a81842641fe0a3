#pragma once

#include "processor/engine/Double2.h"

#include <initializer_list>

/** tan x for each lane, 0 <= x <= 0.4 pi (the shelf design's largest
    argument, pi 0.4 sr / sr), to within 3 units in the last place: the
    design needs six tangents per control step, and this costs a fraction of
    the library's.

    It is the ninth convergent of Lambert's continued fraction
    tan x = x / (1 - x^2 / (3 - x^2 / (5 - x^2 / (7 - ...)))), whose error is
    below 5e-17 up to 0.4 pi, written as x P(x^2) / Q(x^2); the coefficients
    are integers, exact in double. */
inline Double2 tanUpTo0point4Pi (Double2 x) noexcept
{
    const auto x2 = x * x;

    auto p = splat (55.0);
    for (const double c : { -25740.0, 2837835.0, -91891800.0, 654729075.0 })
        p = p * x2 + c;

    auto q = splat (-1.0);
    for (const double c : { 1485.0, -315315.0, 18918900.0, -310134825.0, 654729075.0 })
        q = q * x2 + c;

    return x * p / q;
}
