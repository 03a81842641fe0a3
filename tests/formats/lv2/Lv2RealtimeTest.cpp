// The plug-in's run allocates and releases nothing: a host of our own counts
// every allocation and release made on its thread inside lilv_instance_run,
// over blocks of varying size, tilt changes inside a block and across blocks,
// and the host's bypass through the lv2:enabled port. The same watch counts
// the plug-in's own allocations when it is instantiated, so its zero during
// the runs means something.

#include "tests/formats/lv2/Lv2Bundle.h"
#include "tests/formats/lv2/Lv2TestHost.h"
#include "tests/formats/lv2/Lv2TestSignals.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <cstdio>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t announced = 512;

struct TiltChange
{
    uint32_t frame;
    float dbPerOctave;
};

/** One call of run as the host makes it. */
struct HostBlock
{
    uint32_t frames;
    bool enabled;
    std::vector<TiltChange> changes;
};

/** A run of blocks that a host makes in one situation. */
struct Situation
{
    const char* name;
    std::vector<HostBlock> blocks;
};

/** The options most hosts pass: 4-byte atom:Int lengths. */
std::vector<Lv2Option> standardOptions()
{
    return { Lv2Option::of (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, int32_t { 1 }),
             Lv2Option::of (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Int, int32_t { announced }),
             Lv2Option::of (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, int32_t { announced }) };
}

class Lv2AudioThread : public testing::Test
{
protected:
    const Lv2Bundle bundle { VELLAMOR_LV2_BUNDLE, VELLAMOR_LV2_URI };
};
} // namespace

TEST_F (Lv2AudioThread, InstantiationAllocatesInsideThePlugInWhereTheWatchSeesIt)
{
    ASSERT_NE (bundle.getPlugin(), nullptr);

    // A first instance keeps the library loaded and has mapped every URI the
    // plug-in asks for, so what the second one counts is the plug-in making
    // itself (lilv adds a handful), not the loading of the binary or the
    // host's URID map.
    Lv2TestHost first (bundle, rate, announced, standardOptions());
    ASSERT_TRUE (first.instantiate());

    Lv2TestHost second (bundle, rate, announced, standardOptions());
    long allocations = 0;

    {
        RealtimeWatch watch;
        ASSERT_TRUE (second.instantiate());
        allocations = watch.allocations();
    }

    std::printf ("instantiation: %ld allocations\n", allocations);
    EXPECT_GT (allocations, 0) << "the watch does not reach the plug-in's allocations";
}

TEST_F (Lv2AudioThread, RunAllocatesAndReleasesNothing)
{
    ASSERT_NE (bundle.getPlugin(), nullptr);

    Lv2TestHost host (bundle, rate, announced, standardOptions());
    ASSERT_TRUE (host.instantiate());
    host.activate();

    // In the order a session might go: the bypass situations follow each
    // other, so the last one ends a bypass.
    const std::vector<Situation> situations {
        { "blocks of varying size", { { 1, true, {} }, { 17, true, {} }, { 64, true, {} }, { 256, true, {} }, { announced, true, {} }, { 333, true, {} }, { announced, true, {} } } },
        { "tilt changes inside a block",
          { { announced, true, { { 0, -2.0f }, { 100, 1.0f }, { 300, 2.0f }, { 511, -0.5f } } },
            { announced, true, {} },
            { 64, true, { { 10, 0.0f }, { 11, 1.5f } } } } },
        { "tilt changes across blocks",
          { { 128, true, { { 0, -1.0f } } },
            { 333, true, { { 200, 1.5f } } },
            { 1, true, { { 0, -2.0f } } },
            { announced, true, { { 511, 2.0f } } },
            { 17, true, { { 16, 0.25f } } } } },
        { "bypassed", { { announced, false, {} }, { 128, false, { { 64, -1.0f } } }, { announced, false, {} } } },
        { "bypass ended", { { announced, true, {} }, { 256, true, { { 0, 0.5f } } }, { announced, true, {} } } },
    };

    const auto input = Lv2TestSignals::noise (2, announced, 31);
    const auto channels = Lv2TestSignals::channelsFrom (input, 0);
    const auto tilt = host.map (VELLAMOR_LV2_TILT_URI);

    // Whatever starts lazily on the first run, event reading included, starts
    // here: the debug build registers a leak counter the first time.
    ASSERT_TRUE (host.queuePatchSet (0, tilt, 0.0f));
    host.process (channels.data(), announced);

    for (const auto& situation : situations)
    {
        SCOPED_TRACE (situation.name);
        long allocations = 0, releases = 0, locks = 0;

        for (const auto& block : situation.blocks)
        {
            host.setEnabled (block.enabled);

            for (const auto& change : block.changes)
                ASSERT_TRUE (host.queuePatchSet (change.frame, tilt, change.dbPerOctave));

            host.prepareBlock (channels.data(), block.frames);

            {
                RealtimeWatch watch;
                host.runBlock();
                allocations += watch.allocations();
                releases += watch.releases();
                locks += watch.locks();
            }

            for (size_t channel = 0; channel < 2; ++channel)
                ASSERT_TRUE (Lv2TestSignals::allFinite (host.getOutput (channel), block.frames));
        }

        std::printf ("%-28s %zu runs: %ld allocations, %ld releases, %ld locks\n",
                     situation.name, situation.blocks.size(), allocations, releases, locks);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (releases, 0);
    }
}
