// The longest block, as each host tells it: read at the width and integer
// type the host gives (Audacity's 8-byte atom:Int of a size_t included),
// after which blocks of exactly that length and shorter ones pass untouched
// at zero tilt and come out tilted, every sample finite, at either end of the
// range. A maximum that is missing, not positive, beyond an int or of a width
// no integer has gets no instance, and the plug-in stays usable after it.

#include "tests/formats/lv2/Lv2Bundle.h"
#include "tests/formats/lv2/Lv2TestHost.h"
#include "tests/formats/lv2/Lv2TestSignals.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

#include <algorithm>
#include <ostream>

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t seed = 5021;

using namespace Lv2TestSignals;

/** A host's options and the longest block they announce. */
struct BlockLengthLayout
{
    const char* name;
    std::vector<Lv2Option> options;
    uint32_t maximum;
};

void PrintTo (const BlockLengthLayout& layout, std::ostream* out) { *out << layout.name; }

Lv2Option sampleRateOption() { return Lv2Option::of (LV2_PARAMETERS__sampleRate, LV2_ATOM__Float, static_cast<float> (rate)); }

/** Audacity 3.x keeps its block lengths in size_t and passes each as an
    atom:Int of that size; its nominal length starts at the maximum. It also
    passes the sequence size as a plain int and the sample rate. */
std::vector<Lv2Option> audacityOptions (uint64_t maximum)
{
    return { Lv2Option::of (LV2_BUF_SIZE__sequenceSize, LV2_ATOM__Int, int32_t { 8192 }),
             Lv2Option::of (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, uint64_t { 1 }),
             Lv2Option::of (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, maximum),
             Lv2Option::of (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, maximum),
             sampleRateOption() };
}

/** Minimum, maximum and nominal lengths all of one type and width. */
template <typename Width>
std::vector<Lv2Option> lengthOptions (const char* type, Width maximum)
{
    return { Lv2Option::of (LV2_BUF_SIZE__minBlockLength, type, Width { 1 }),
             Lv2Option::of (LV2_BUF_SIZE__maxBlockLength, type, maximum),
             Lv2Option::of (LV2_BUF_SIZE__nominalBlockLength, type, maximum),
             sampleRateOption() };
}

std::vector<BlockLengthLayout> acceptedLayouts()
{
    return { { "Audacity", audacityOptions (1048576), 1048576 },
             { "AudacityWithASmallerMaximum", audacityOptions (512), 512 },
             { "Int4Bytes", lengthOptions<int32_t> (LV2_ATOM__Int, 4096), 4096 },
             { "Long8Bytes", lengthOptions<int64_t> (LV2_ATOM__Long, 2048), 2048 },
             { "Long4Bytes", lengthOptions<int32_t> (LV2_ATOM__Long, 1000), 1000 } };
}

std::vector<BlockLengthLayout> refusedLayouts()
{
    const std::vector<Lv2Option> withoutMaximum { Lv2Option::of (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, int32_t { 1 }),
                                                  Lv2Option::of (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, int32_t { 512 }),
                                                  sampleRateOption() };

    return { { "MaximumMissing", withoutMaximum, 512 },
             { "MaximumZero", lengthOptions<int32_t> (LV2_ATOM__Int, 0), 512 },
             { "MaximumMinusOne", lengthOptions<int32_t> (LV2_ATOM__Int, -1), 512 },
             { "MaximumBeyondIntAsLong", lengthOptions<int64_t> (LV2_ATOM__Long, int64_t { 1 } << 31), 512 },
             { "MaximumTwoBytesWide", lengthOptions<int16_t> (LV2_ATOM__Int, 512), 512 } };
}

/** One block of exactly the maximum first, where any change of tilt ramps
    in, then shorter ones of uneven lengths. */
std::vector<uint32_t> blocksUpTo (uint32_t maximum)
{
    return { maximum, 1, 17, std::min (maximum, 333u), std::max (maximum / 2, 1u) };
}

/** Runs a fresh instance with the layout's options through its blocks of
    noise, the tilt sent at the first frame, and hands each block's input and
    output to the check, a channel at a time. */
template <typename Check>
void runAtTilt (const BlockLengthLayout& layout, float tilt, Check&& check)
{
    const Lv2Bundle bundle (VELLAMOR_LV2_BUNDLE, VELLAMOR_LV2_URI);
    ASSERT_NE (bundle.getPlugin(), nullptr);

    Lv2TestHost host (bundle, rate, layout.maximum, layout.options);
    ASSERT_TRUE (host.instantiate());
    ASSERT_EQ (host.getNumAudioInputs(), 2u);
    ASSERT_EQ (host.getNumAudioOutputs(), 2u);
    host.activate();
    ASSERT_TRUE (host.queuePatchSet (0, host.map (VELLAMOR_LV2_TILT_URI), tilt));

    const auto blocks = blocksUpTo (layout.maximum);
    size_t totalFrames = 0;

    for (const auto frames : blocks)
        totalFrames += frames;

    const auto input = noise (2, totalFrames, seed);
    size_t start = 0;

    for (const auto frames : blocks)
    {
        SCOPED_TRACE (testing::Message() << "block of " << frames << " frames from frame " << start << ", noise seed " << seed);
        const auto channels = channelsFrom (input, start);
        host.process (channels.data(), frames);

        for (size_t channel = 0; channel < 2; ++channel)
            check (channels[channel], host.getOutput (channel), frames);

        start += frames;
    }
}

class AcceptedBlockLengthLayout : public testing::TestWithParam<BlockLengthLayout>
{
};

class RefusedBlockLengthLayout : public testing::TestWithParam<BlockLengthLayout>
{
};

std::string layoutName (const testing::TestParamInfo<BlockLengthLayout>& info) { return info.param.name; }
} // namespace

TEST_P (AcceptedBlockLengthLayout, PassesAudioBitForBitAtZeroTiltInBlocksUpToTheMaximum)
{
    const auto untouched = [] (const float* in, const float* out, uint32_t frames)
    {
        EXPECT_TRUE (sameBits (in, out, frames));
    };

    runAtTilt (GetParam(), 0.0f, untouched);
}

TEST_P (AcceptedBlockLengthLayout, TiltsEveryBlockUpToTheMaximumAtEitherEndWithFiniteOutput)
{
    const auto tiltedAndFinite = [] (const float* in, const float* out, uint32_t frames)
    {
        EXPECT_TRUE (allFinite (out, frames));
        EXPECT_FALSE (sameBits (in, out, frames));
    };

    for (const float tilt : { -2.0f, 2.0f })
    {
        SCOPED_TRACE (testing::Message() << "tilt " << tilt << " dB/oct");
        runAtTilt (GetParam(), tilt, tiltedAndFinite);
    }
}

TEST_P (RefusedBlockLengthLayout, GetsNoInstanceAndLeavesThePlugInUsable)
{
    const Lv2Bundle bundle (VELLAMOR_LV2_BUNDLE, VELLAMOR_LV2_URI);
    ASSERT_NE (bundle.getPlugin(), nullptr);

    {
        Lv2TestHost refused (bundle, rate, GetParam().maximum, GetParam().options);
        EXPECT_FALSE (refused.instantiate());
    }

    // The next host to ask properly gets an instance that works.
    constexpr int32_t maximum = 512;
    Lv2TestHost host (bundle, rate, maximum, lengthOptions<int32_t> (LV2_ATOM__Int, maximum));
    ASSERT_TRUE (host.instantiate());
    host.activate();

    const auto input = noise (2, maximum, seed);
    const auto channels = channelsFrom (input, 0);
    host.process (channels.data(), maximum);

    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_TRUE (sameBits (channels[channel], host.getOutput (channel), maximum));
}

INSTANTIATE_TEST_SUITE_P (Lv2Options, AcceptedBlockLengthLayout, testing::ValuesIn (acceptedLayouts()), layoutName);
INSTANTIATE_TEST_SUITE_P (Lv2Options, RefusedBlockLengthLayout, testing::ValuesIn (refusedLayouts()), layoutName);
