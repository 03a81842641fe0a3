// Moving samples between float channels and Double2 frames: lane order,
// exact widening, rounding like static_cast<float>, non-finite samples to
// +0.0, and the mono variants leaving the right channel alone.

#include "processor/engine/StereoSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// The smallest positive subnormal float: a read must widen it exactly, not flush it to zero,
// because expectedRead keeps every finite value as it is.
constexpr float denormal = std::numeric_limits<float>::denorm_min();
constexpr float largest = std::numeric_limits<float>::max();

// Comparing bits tells -0.0 from +0.0, which operator== treats as equal, so the tests can require
// a non-finite sample to become +0.0 and a -0.0 sample to keep its sign.
bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// What reading must give for one float sample.
double expectedRead (float x) { return std::isfinite (x) ? static_cast<double> (x) : 0.0; }
} // namespace

TEST (StereoSamples, ReadsWidenExactlyAndZeroNonFiniteSamples)
{
    const float values[] = { 0.25f, -0.0f, 0.0f, notANumber, infinity, -infinity, denormal, -largest, 1.0f / 3.0f, -7.0f };

    for (const auto l0 : values)
    {
        for (const auto r0 : values)
        {
            // The right channel holds the pair swapped, so read2 must give first = (l0, r0) and
            // second = (r0, l0): lane 0 from left, lane 1 from right, one frame per sample index.
            const float left[] = { l0, r0 }, right[] = { r0, l0 };
            Double2 first, second;
            SCOPED_TRACE (testing::Message() << l0 << ", " << r0);

            StereoSamples<true>::read2 (left, right, first, second);
            EXPECT_TRUE (sameBits (first[0], expectedRead (l0)));
            EXPECT_TRUE (sameBits (first[1], expectedRead (r0)));
            EXPECT_TRUE (sameBits (second[0], expectedRead (r0)));
            EXPECT_TRUE (sameBits (second[1], expectedRead (l0)));

            const auto one = StereoSamples<true>::read1 (left, right);
            EXPECT_TRUE (sameBits (one[0], expectedRead (l0)));
            EXPECT_TRUE (sameBits (one[1], expectedRead (r0)));

            // The mono form gets no right channel; its lane 1 must be exactly +0.0 in every frame.
            StereoSamples<false>::read2 (left, nullptr, first, second);
            EXPECT_TRUE (sameBits (first[0], expectedRead (l0)));
            EXPECT_TRUE (sameBits (second[0], expectedRead (r0)));
            EXPECT_TRUE (sameBits (first[1], 0.0) && sameBits (second[1], 0.0));

            const auto mono = StereoSamples<false>::read1 (left, nullptr);
            EXPECT_TRUE (sameBits (mono[0], expectedRead (l0)));
            EXPECT_TRUE (sameBits (mono[1], 0.0));
        }
    }
}

TEST (StereoSamples, WritesRoundLikeStaticCastInTheRightLanes)
{
    // 1.0 + 1e-12 rounds to 1.0f, 1e-300 underflows to zero and 3e38 stays finite; the last value
    // is 1 + 2^-24, halfway between 1.0f and the next float, so a tie must round as static_cast
    // does, to 1.0f.
    const double values[] = { 0.1, -0.0, 1.0 + 1.0e-12, -2.0 / 3.0, 1.0e-300, 3.0e38, std::nextafter (1.0f, 2.0f) * 0.5 + 0.5 };

    for (const auto a : values)
    {
        for (const auto b : values)
        {
            SCOPED_TRACE (testing::Message() << a << ", " << b);
            // The 9.0f sentinels show that write2 touches only indices 0 and 1.
            float left[3] = { 9.0f, 9.0f, 9.0f }, right[3] = { 9.0f, 9.0f, 9.0f };

            StereoSamples<true>::write2 (left, right, Double2 { a, b }, Double2 { b, a });
            EXPECT_TRUE (sameBits (left[0], static_cast<float> (a)));
            EXPECT_TRUE (sameBits (right[0], static_cast<float> (b)));
            EXPECT_TRUE (sameBits (left[1], static_cast<float> (b)));
            EXPECT_TRUE (sameBits (right[1], static_cast<float> (a)));
            EXPECT_EQ (left[2], 9.0f);
            EXPECT_EQ (right[2], 9.0f);

            // write1 stores a single frame at the pointers given, here the third slot of each
            // channel.
            StereoSamples<true>::write1 (left + 2, right + 2, Double2 { b, a });
            EXPECT_TRUE (sameBits (left[2], static_cast<float> (b)));
            EXPECT_TRUE (sameBits (right[2], static_cast<float> (a)));

            // Mono writes never touch the right channel (there is none: nullptr).
            float monoLeft[2] = { 9.0f, 9.0f };
            // The mono write2 still writes two samples, lane 0 of each frame, into consecutive
            // left slots.
            StereoSamples<false>::write2 (monoLeft, nullptr, Double2 { a, b }, Double2 { b, a });
            EXPECT_TRUE (sameBits (monoLeft[0], static_cast<float> (a)));
            EXPECT_TRUE (sameBits (monoLeft[1], static_cast<float> (b)));
            StereoSamples<false>::write1 (monoLeft, nullptr, Double2 { b, a });
            EXPECT_TRUE (sameBits (monoLeft[0], static_cast<float> (b)));
        }
    }
}
