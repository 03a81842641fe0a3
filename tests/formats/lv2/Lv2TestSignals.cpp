/*
 * Signal tools for the LV2 tests: reproducible noise, per-channel pointers starting at a frame,
 * and bitwise and finiteness checks on runs of samples.
 */
#include "tests/formats/lv2/Lv2TestSignals.h"

#include "tests/support/PlainNoise.h"

#include <cmath>
#include <cstring>

namespace Lv2TestSignals
{
Audio noise (size_t numChannels, size_t numFrames, uint32_t seed) { return plainNoise (numChannels, numFrames, seed); }

// The pointers point into audio, which must outlive them.
std::vector<const float*> channelsFrom (const Audio& audio, size_t frame)
{
    std::vector<const float*> channels;

    for (const auto& channel : audio)
        channels.push_back (channel.data() + frame);

    return channels;
}

bool sameBits (const float* a, const float* b, size_t numFrames)
{
    // Compares bytes, so 0 and -0 differ while two NaNs with equal bits match.
    return std::memcmp (a, b, numFrames * sizeof (float)) == 0;
}

bool allFinite (const float* samples, size_t numFrames)
{
    for (size_t i = 0; i < numFrames; ++i)
        if (! std::isfinite (samples[i]))
            return false;

    return true;
}
} // namespace Lv2TestSignals
