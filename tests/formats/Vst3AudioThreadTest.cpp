// The built VST3's audio path allocates and releases nothing: a host of our
// own calls IAudioProcessor::process with buffers and parameter changes made
// beforehand, and counts every operator new and delete and every malloc and
// free made on its thread inside the calls. Blocks of varying size, blocks
// larger than the host announced (which the plug-in takes in pieces), tilt
// automation inside a block and the host's bypass are all covered.

#include "tests/formats/HostedFormatTest.h"
#include "tests/formats/host/Vst3DirectProcess.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr double rate = 48000.0;
constexpr int announced = 512;
constexpr int largest = 4096;

using Change = hosted::Vst3DirectProcess::Change;
using Answer = hosted::Vst3DirectProcess::Answer;

/** A run of process calls that a host makes in one situation. */
struct Situation
{
    const char* name;
    std::vector<int> blockSizes;
    std::vector<Change> changesOfFirstBlock;
};

class Vst3AudioThread : public HostedBinaryTest<int>
{
protected:
    void SetUp() override { findBinary (hosted::Format::vst3); }
};
} // namespace

TEST_F (Vst3AudioThread, ProcessAllocatesAndReleasesNothing)
{
    auto instance = create (rate, announced);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (rate, announced);

    hosted::Vst3DirectProcess direct (*instance);
    ASSERT_TRUE (direct.isValid());

    auto* tilt = hosted::findParameter (*instance, "Tilt");
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (tilt, nullptr);
    ASSERT_NE (bypass, nullptr);
    const auto tiltId = hosted::Vst3DirectProcess::idOf (*tilt);
    const auto bypassId = hosted::Vst3DirectProcess::idOf (*bypass);

    const std::vector<Situation> situations {
        { "blocks of varying size", { 1, 17, 64, 256, announced, 333, announced }, { { tiltId, 0, hosted::normalisedTilt (0.5f) } } },
        { "blocks larger than announced", { 2048, largest, 700 }, {} },
        { "tilt automation inside a block",
          { announced, announced, announced },
          { { tiltId, 0, hosted::normalisedTilt (-2.0f) }, { tiltId, 100, hosted::normalisedTilt (1.0f) }, { tiltId, 300, hosted::normalisedTilt (2.0f) } } },
        { "bypassed", { announced, 128, announced }, { { bypassId, 0, 1.0 }, { tiltId, 64, hosted::normalisedTilt (-1.0f) } } },
        { "bypass ended", { announced, announced }, { { bypassId, 0, 0.0 } } },
    };

    auto audio = hosted::noise (largest, 31);
    float* const channels[] = { audio.getWritePointer (0), audio.getWritePointer (1) };

    for (const auto& situation : situations)
    {
        SCOPED_TRACE (situation.name);
        long allocations = 0, releases = 0, locks = 0;

        for (size_t block = 0; block < situation.blockSizes.size(); ++block)
        {
            const auto& changes = situation.changesOfFirstBlock;
            const auto numChanges = block == 0 ? changes.size() : 0;

            RealtimeWatch watch;
            const auto result = direct.process (channels, situation.blockSizes[block], changes.data(), numChanges);
            allocations += watch.allocations();
            releases += watch.releases();
            locks += watch.locks();

            ASSERT_EQ (result, Answer::ok);
        }

        std::printf ("%-32s %zu calls: %ld allocations, %ld releases, %ld locks\n", situation.name, situation.blockSizes.size(), allocations, releases, locks);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (releases, 0);
    }

    EXPECT_TRUE (hosted::allFinite (audio));
}
