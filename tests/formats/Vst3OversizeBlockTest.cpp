// A VST3 host that announces a maximum block size in setupProcessing and
// then sends larger blocks breaks the format's rules, but such hosts exist.
// The built binary must not touch memory outside its buffers for them: at
// tilt 0.00 the audio passes bit for bit, and at any other tilt it comes out
// exactly as the same audio sent in blocks of the announced size.

#include "tests/formats/HostedFormatTest.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

struct OversizeCase
{
    int announced;
    int sent;
    float tilt;
};

void PrintTo (const OversizeCase& c, std::ostream* out)
{
    *out << c.sent << " samples after a maximum of " << c.announced << ", tilt " << c.tilt;
}

std::string caseName (const testing::TestParamInfo<OversizeCase>& p)
{
    const auto tilt = p.param.tilt == 0.0f ? std::string ("Zero") : (p.param.tilt > 0.0f ? "Plus" : "Minus") + std::to_string (static_cast<int> (std::abs (p.param.tilt)));
    return std::to_string (p.param.sent) + "After" + std::to_string (p.param.announced) + "AtTilt" + tilt;
}

class Vst3OversizeBlocks : public HostedBinaryTest<OversizeCase>
{
protected:
    void SetUp() override { findBinary (hosted::Format::vst3); }

    /** An instance prepared for the announced maximum, at the case's tilt. */
    std::unique_ptr<juce::AudioPluginInstance> prepared()
    {
        auto instance = create (rate, GetParam().announced);
        if (instance != nullptr)
        {
            instance->prepareToPlay (rate, GetParam().announced);
            hosted::setTilt (*instance, GetParam().tilt);
        }
        return instance;
    }
};
} // namespace

TEST_P (Vst3OversizeBlocks, SoundAsInBlocksOfTheAnnouncedSize)
{
    const auto& c = GetParam();
    auto oversize = prepared();
    ASSERT_NE (oversize, nullptr);

    // Two blocks in a row, so that the second starts from what the first left.
    const auto input = hosted::noise (2 * c.sent, 11);
    const auto output = hosted::play (*oversize, input, c.sent);
    ASSERT_TRUE (hosted::allFinite (output));

    if (c.tilt == 0.0f)
    {
        EXPECT_EQ (hosted::countDifferentSamples (output, input), 0);
        return;
    }

    auto announced = prepared();
    ASSERT_NE (announced, nullptr);
    const auto expected = hosted::play (*announced, input, c.announced);
    EXPECT_FALSE (hosted::sameSamples (expected, input));
    EXPECT_EQ (hosted::countDifferentSamples (output, expected), 0);
}

INSTANTIATE_TEST_SUITE_P (BuiltVst3,
                          Vst3OversizeBlocks,
                          testing::Values (OversizeCase { 64, 4096, 0.0f },
                                           OversizeCase { 64, 4096, -2.0f },
                                           OversizeCase { 64, 4096, 2.0f },
                                           OversizeCase { 512, 8192, 0.0f },
                                           OversizeCase { 512, 8192, -2.0f },
                                           OversizeCase { 512, 8192, 2.0f },
                                           OversizeCase { 512, 65536, 0.0f },
                                           OversizeCase { 512, 65536, -2.0f },
                                           OversizeCase { 512, 65536, 2.0f }),
                          caseName);
