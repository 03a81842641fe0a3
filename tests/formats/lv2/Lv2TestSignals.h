#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** Audio for the LV2 host's tests: a vector of samples per channel. */
namespace Lv2TestSignals
{
using Audio = std::vector<std::vector<float>>;

/** Uniform noise in [-0.5, 0.5), reproducible from the seed. */
Audio noise (size_t numChannels, size_t numFrames, uint32_t seed);

/** A pointer per channel, starting at a frame, as the host takes its input. */
std::vector<const float*> channelsFrom (const Audio& audio, size_t frame);

/** True when the samples are identical bit for bit. */
bool sameBits (const float* a, const float* b, size_t numFrames);

bool allFinite (const float* samples, size_t numFrames);
} // namespace Lv2TestSignals
