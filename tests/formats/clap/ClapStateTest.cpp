// The state through CLAP's streams: carried from one instance into a second
// with the tilt and the tracked pivot, through streams that move any number
// of bytes per call, refused cleanly when a stream fails or the bytes are no
// state of ours, and hostile blocks survived.

#include "tests/formats/clap/ClapTestInstance.h"
#include "tests/formats/clap/ClapTestSignals.h"
#include "tests/formats/clap/ClapTestStreams.h"
#include "tests/support/HostileStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double rate = 48000.0;

ClapTestAudio tone (double frequency, size_t numFrames)
{
    auto audio = ClapTestSignals::silence (2, numFrames);
    for (size_t i = 0; i < numFrames; ++i)
        audio[0][i] = audio[1][i] = 0.5f * static_cast<float> (std::sin (6.283185307179586 * frequency * static_cast<double> (i) / rate));
    return audio;
}

/** A quiet impulse through a fresh start of the engine (deactivate, activate). */
std::vector<float> impulseAfterRestart (ClapTestInstance& instance)
{
    instance.deactivate();
    EXPECT_TRUE (instance.activate (rate, 512));

    auto impulse = ClapTestSignals::silence (2, 8192);
    impulse[0][0] = impulse[1][0] = 1.0e-3f;
    return instance.run (impulse, { 512 })[0];
}

const clap_plugin_state_t& stateOf (const ClapTestInstance& instance)
{
    return *instance.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
}
} // namespace

TEST (clapState, CarriesTiltAndPivotIntoASecondInstance)
{
    ClapTestInstance first, second, fresh;
    ASSERT_TRUE (first.isValid() && second.isValid() && fresh.isValid());

    first.setTiltByFlush (1.25);
    ASSERT_TRUE (first.activate (rate, 512));
    first.run (ClapTestSignals::noise (2, 48000, 11), { 512 });
    first.run (tone (3000.0, 96000), { 512 }); // the pivot moves towards the tone
    first.run (ClapTestSignals::silence (2, 48000), { 512 });

    ASSERT_TRUE (second.loadState (first.saveState()));
    EXPECT_DOUBLE_EQ (second.tilt(), 1.25);

    // Both engines start from the saved pivot, so a quiet impulse comes out
    // of both the same; an instance without the state starts from its
    // default pivot and differs.
    fresh.setTiltByFlush (1.25);
    ASSERT_TRUE (second.activate (rate, 512));
    ASSERT_TRUE (fresh.activate (rate, 512));

    const auto a = impulseAfterRestart (first);
    const auto b = impulseAfterRestart (second);
    const auto c = impulseAfterRestart (fresh);
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);
}

TEST (clapState, StreamsMoveTheBlockInPiecesOfAnySize)
{
    ClapTestInstance source;
    ASSERT_TRUE (source.isValid());
    source.setTiltByFlush (-0.75);
    const auto whole = source.saveState();
    ASSERT_GT (whole.size(), 8u);

    for (const size_t chunk : { size_t { 1 }, size_t { 7 }, size_t { 4096 }, SIZE_MAX })
    {
        SCOPED_TRACE (chunk);
        ClapTestOutputStream out (chunk);
        ASSERT_TRUE (stateOf (source).save (source.plugin, out.get()));
        EXPECT_EQ (out.bytes, whole);

        ClapTestInstance target;
        ASSERT_TRUE (target.isValid());
        ClapTestInputStream in (whole, chunk);
        ASSERT_TRUE (stateOf (target).load (target.plugin, in.get()));
        EXPECT_DOUBLE_EQ (target.tilt(), -0.75);
        EXPECT_EQ (target.saveState(), whole);
    }
}

TEST (clapState, FailingStreamsAreReportedAndChangeNothing)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    instance.setTiltByFlush (0.5);
    const auto saved = instance.saveState();

    for (const int failAt : { 0, 3 })
    {
        ClapTestOutputStream out (7, failAt);
        EXPECT_FALSE (stateOf (instance).save (instance.plugin, out.get())) << "write fails at call " << failAt;
    }

    auto other = ClapTestSignals::stateBlock (-2.0, 500.0);

    const struct
    {
        const char* what;
        ClapTestInputStream stream;
    } refused[] = {
        { "a read error at once", ClapTestInputStream (other, SIZE_MAX, 0) },
        { "a read error midway", ClapTestInputStream (other, 5, 2) },
        { "an empty stream", ClapTestInputStream (std::vector<uint8_t> {}) },
    };

    for (const auto& r : refused)
    {
        EXPECT_FALSE (stateOf (instance).load (instance.plugin, r.stream.get())) << r.what;
        EXPECT_EQ (instance.saveState(), saved) << r.what;
    }

    // Bytes that are no state of ours: only the processor knows its format,
    // and it leaves everything as it was.
    ClapTestInputStream garbage (std::vector<uint8_t> (100, 0x5a));
    stateOf (instance).load (instance.plugin, garbage.get());
    EXPECT_EQ (instance.saveState(), saved);
}

// A state is loaded only when it is one of ours: everything else, including
// blocks that would crash the XML parser, is answered with false, leaves the
// state and the sound alone, and asks the host for no rescan.
TEST (clapState, LoadSaysFalseForWhatIsNoStateOfOursAndChangesNothing)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    instance.setTiltByFlush (0.5);
    ASSERT_TRUE (instance.activate (rate, 512));
    instance.run (ClapTestSignals::noise (2, 24000, 5), { 512 });
    const auto saved = instance.saveState();

    for (const auto& c : hostile_states::refusedBlocks (saved))
    {
        SCOPED_TRACE (c.name);
        const auto rescans = instance.host.paramRescans.size();
        EXPECT_FALSE (instance.loadState (c.block));
        EXPECT_EQ (instance.host.paramRescans.size(), rescans);
        EXPECT_EQ (instance.saveState(), saved);
    }

    EXPECT_TRUE (ClapTestSignals::allFinite (instance.run (ClapTestSignals::noise (2, 4096, 6), { 512 })));
    EXPECT_TRUE (instance.loadState (saved));
}

// A tilt in a state that is not a number counts as 0.00: the state loads,
// the sound passes bit for bit as at a tilt of 0, the next save writes 0,
// and a finite tilt afterwards is heard at once.
TEST (clapState, NonFiniteTiltInAStateCountsAsZero)
{
    ClapTestInstance zero;
    ASSERT_TRUE (zero.isValid());
    ASSERT_TRUE (zero.loadState (hostile_states::stateBlock ("0")));
    const auto savedWithZero = zero.saveState();

    for (const auto& text : hostile_states::nonFiniteTilts())
    {
        SCOPED_TRACE (text);
        ClapTestInstance instance;
        ASSERT_TRUE (instance.isValid());
        instance.setTiltByFlush (1.0);
        EXPECT_TRUE (instance.loadState (hostile_states::stateBlock (text)));
        EXPECT_EQ (instance.tilt(), 0.0);
        EXPECT_EQ (instance.saveState(), savedWithZero);

        ASSERT_TRUE (instance.activate (rate, 512));
        const auto input = ClapTestSignals::noise (2, 9000, 8);
        EXPECT_EQ (instance.run (input, { 512 }), input);

        instance.setTiltByFlush (-1.0);
        const auto after = instance.run (input, { 512 });
        EXPECT_TRUE (ClapTestSignals::allFinite (after));
        EXPECT_NE (after, input);
    }
}

// Seeded state fuzz through the binary: whatever the block, the plug-in does
// not crash, keeps a finite tilt within its range, plays finite audio, and
// what it saves then loads back to the same block.
TEST (clapState, SurvivesSeededStateFuzz)
{
    const auto seed = hostile_states::fuzzSeed();

    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    instance.setTiltByFlush (0.5);
    ASSERT_TRUE (instance.activate (rate, 512));
    instance.run (ClapTestSignals::noise (2, 24000, 9), { 512 });
    const auto cases = hostile_states::fuzzCases (instance.saveState(), seed);
    std::printf ("state fuzz: seed %u, %zu cases (VELLAMOR_FUZZ_SEED repeats a seed)\n", seed, cases.size());
    const auto noise = ClapTestSignals::noise (2, 256, 10);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "seed " << seed << ", " << c.name);
        instance.loadState (c.block);

        const auto tilt = instance.tilt();
        EXPECT_TRUE (std::isfinite (tilt) && tilt >= -2.0 && tilt <= 2.0) << tilt;
        EXPECT_TRUE (ClapTestSignals::allFinite (instance.run (noise, { 256 })));

        const auto saved = instance.saveState();
        EXPECT_TRUE (instance.loadState (saved));
        EXPECT_EQ (instance.saveState(), saved);
    }
}
