// The processor as a host and the editor see it: identity, the parameter and
// its text, bus layouts, the block counter and output level, channel
// handling, odd rates and block sizes, and real-time safety.

#include "tests/processor/ProcessorTestHelpers.h"
#include "tests/processor/VellamorProcessorInspector.h"
#include "tests/processor/engine/TiltEngineInspector.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace processor_test;

// Checks the identity a host reads: name, MIDI flags, tail, program count and editor.
TEST (VellamorProcessor, PresentsOneTiltParameterAndNoMidi)
{
    VellamorProcessor p;
    EXPECT_EQ (p.getName(), "Vellamor");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_TRUE (p.hasEditor());

    ASSERT_EQ (p.getParameters().size(), 1);
    // The cast fails, and the test stops, if the tilt parameter is not a float parameter.
    auto* tilt = dynamic_cast<juce::AudioParameterFloat*> (p.parameters.getParameter ("tilt"));
    ASSERT_NE (tilt, nullptr);
    EXPECT_EQ (tilt->getName (100), "Tilt");
    EXPECT_EQ (tilt->getLabel(), "dB/oct");
    EXPECT_EQ (tilt->range.start, -2.0f);
    EXPECT_EQ (tilt->range.end, 2.0f);
    // A step of 0.01 matches the two decimals the text shows.
    EXPECT_EQ (tilt->range.interval, 0.01f);
    EXPECT_EQ (tilt->get(), 0.0f);
    // The normalised default of 0.5 is the middle of the symmetric range -2..2, which is a tilt of
    // 0.
    EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter*> (tilt)->getDefaultValue(), 0.5f);
    EXPECT_TRUE (tilt->isAutomatable());
    EXPECT_FALSE (tilt->isMetaParameter());

    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (VellamorProcessor, TiltTextShowsZeroUnsignedAndEverythingElseSigned)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        { 0.0f, "0.00" },
        { 0.01f, "+0.01" },
        { -0.01f, "-0.01" },
        { 1.25f, "+1.25" },
        { -0.5f, "-0.50" },
        { 2.0f, "+2.00" },
        { -2.0f, "-2.00" },
        { 0.004f, "0.00" },
        { -0.004f, "0.00" },
        { -0.0f, "0.00" },
    };

    VellamorProcessor p;
    auto* tilt = p.parameters.getParameter ("tilt");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (VellamorProcessor::tiltValueToText (c.value, 2), c.text);
        // The same text must come out of the parameter's normalised path as from the static
        // formatter.
        EXPECT_EQ (tilt->getText (tilt->convertTo0to1 (c.value), 100), c.text);
    }

    // Typing a value back goes through JUCE's default conversion.
    EXPECT_NEAR (tilt->convertFrom0to1 (tilt->getValueForText ("+1.25")), 1.25f, 1e-6f);
}

TEST (VellamorProcessor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        const char* name;
        Set in, out;
        bool accepted;
    } cases[] = {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "5.1/5.1", Set::create5point1(), Set::create5point1(), false },
        { "LCR/LCR", Set::createLCR(), Set::createLCR(), false },
        { "disabled in", Set::disabled(), Set::stereo(), false },
        { "disabled out", Set::stereo(), Set::disabled(), false },
        { "both disabled", Set::disabled(), Set::disabled(), false },
    };

    VellamorProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One input bus and one output bus, the only shape that has any chance of being accepted.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted);
    }

    // A layout with no buses at all must be refused.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (p.isBusesLayoutSupported (noBuses));
}

//==============================================================================
TEST (VellamorProcessor, CountsEveryBlockIncludingEmptyOnes)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 512);
    juce::MidiBuffer midi;

    // Zero-length blocks are mixed in because each processBlock call must count, even one with no
    // samples.
    const int sizes[] = { 512, 0, 1, 0, 4096 };
    int expected = 0;
    for (const auto n : sizes)
    {
        juce::AudioBuffer<float> buffer (2, n);
        buffer.clear();
        p.processBlock (buffer, midi);
        // The counter is compared after each block, so a missed or doubled count is caught at the
        // block that caused it.
        EXPECT_EQ (p.blocksProcessed.load(), ++expected) << n;
    }
}

// Constant blocks make each channel's RMS equal to the absolute value of its constant. The level
// held is the largest single channel's RMS, not a stereo mean: 0.1 and 0.3 give 0.3, where a
// combined RMS would be about 0.224.
TEST (VellamorProcessor, OutputLevelHoldsTheLargestBlockRmsUntilTaken)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 4800);
    juce::MidiBuffer midi;

    const auto dcBlock = [] (float left, float right)
    {
        juce::AudioBuffer<float> buffer (2, 4800);
        buffer.clear();
        buffer.applyGain (0.0f);
        for (int i = 0; i < 4800; ++i)
        {
            buffer.setSample (0, i, left);
            buffer.setSample (1, i, right);
        }
        return buffer;
    };

    // Tilt 0 is transparent, so the output RMS is the input's.
    auto loud = dcBlock (0.1f, 0.3f);
    p.processBlock (loud, midi);
    auto quiet = dcBlock (0.1f, -0.05f);
    p.processBlock (quiet, midi);
    // The quieter block, at most 0.1, does not lower the 0.3 already held.
    EXPECT_FLOAT_EQ (p.outputLevel.load(), 0.3f);

    // Exchanging with 0 returns the held level and resets it, so the next block alone sets the
    // level to 0.1.
    EXPECT_FLOAT_EQ (p.outputLevel.exchange (0.0f), 0.3f);
    auto next = dcBlock (-0.1f, 0.05f);
    p.processBlock (next, midi);
    EXPECT_FLOAT_EQ (p.outputLevel.load(), 0.1f);

    // An empty block leaves the level alone.
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    // An empty block has no RMS to offer, so the held 0.1 stays.
    EXPECT_FLOAT_EQ (p.outputLevel.load(), 0.1f);
}

TEST (VellamorProcessor, ZeroTiltPassesAudioBitForBit)
{
    VellamorProcessor p;
    p.prepareToPlay (44100, 1024);
    juce::MidiBuffer midi;

    juce::Random random (7);
    // The blocks are 1000 samples while prepare promised 1024, so a block shorter than promised
    // must also pass unchanged.
    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 1000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        juce::AudioBuffer<float> input (buffer);
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), 1000 * sizeof (float)), 0) << block;
    }
}

// At zero tilt the only samples that change are zeros and those that are not
// normal numbers: NaN and infinities come out as 0, subnormals (flushed by
// the processor's floating-point mode) as 0, and a negative zero may lose its
// sign. The samples around them still pass bit for bit, so nothing lingers in
// the filters.
TEST (VellamorProcessor, ZeroTiltZeroesOnlySamplesThatAreNotNormalNumbers)
{
    using limits = std::numeric_limits<float>;
    // Each case puts one special value into each channel of an otherwise ordinary block.
    const struct
    {
        const char* what;
        float sample;
        bool becomesZero;
    } cases[] = {
        { "NaN", limits::quiet_NaN(), true },
        { "+infinity", limits::infinity(), true },
        { "-infinity", -limits::infinity(), true },
        { "smallest subnormal", limits::denorm_min(), true },
        { "largest subnormal", limits::min() - limits::denorm_min(), true },
        { "negative subnormal", -1000.0f * limits::denorm_min(), true },
        { "smallest normal", limits::min(), false },
        { "negative zero", -0.0f, true },
        { "largest finite", limits::max(), false },
        { "most negative finite", -limits::max(), false },
    };

    VellamorProcessor p;
    p.prepareToPlay (48000, 512);
    juce::MidiBuffer midi;
    juce::Random random (11);

    // Past the start-up ramps.
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> warmUp (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                warmUp.setSample (ch, i, random.nextFloat() - 0.5f);
        p.processBlock (warmUp, midi);
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        // The special value goes at different positions in the two channels, so neither channel's
        // result can depend on the other's.
        buffer.setSample (0, 100, c.sample);
        buffer.setSample (1, 301, c.sample);
        const juce::AudioBuffer<float> input (buffer);
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto in = input.getSample (ch, i), out = buffer.getSample (ch, i);
                const auto special = (ch == 0 && i == 100) || (ch == 1 && i == 301);

                // The comparison is by value, so a negative zero that keeps or loses its sign
                // passes either way.
                if (special && c.becomesZero)
                    ASSERT_EQ (out, 0.0f) << ch << ", " << i;
                else
                    ASSERT_EQ (std::memcmp (&in, &out, sizeof (float)), 0) << ch << ", " << i << ": " << in << " became " << out;
            }
        }
    }
}

TEST (VellamorProcessor, ClearsChannelsBeyondTheLayoutAndSurvivesFewerThanPromised)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 256);
    setTilt (p, 1.0f);
    juce::MidiBuffer midi;

    // The buffer has four channels against a stereo layout. Channels 2 and 3 must come out silent
    // while channel 1 still carries the filtered tone.
    auto wide = makeSine (4, 256, 1000, 48000, 0.5f);
    p.processBlock (wide, midi);
    EXPECT_EQ (wide.getMagnitude (2, 0, 256), 0.0f);
    EXPECT_EQ (wide.getMagnitude (3, 0, 256), 0.0f);
    EXPECT_GT (wide.getMagnitude (1, 0, 256), 0.1f);

    // A one-channel buffer has fewer channels than the stereo layout promises and must still be
    // processed without a crash.
    auto narrow = makeSine (1, 256, 1000, 48000, 0.5f);
    p.processBlock (narrow, midi);
    EXPECT_GT (narrow.getMagnitude (0, 0, 256), 0.1f);
}

TEST (VellamorProcessor, OddRatesAndBlockSizesProcessFiniteAudio)
{
    // A rate of 0 is included to check the processor's fallback. Its tone is generated at 44100 so
    // the test signal itself is valid.
    const double rates[] = { 0.0, 8000.0, 44100.0, 768000.0 };

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        VellamorProcessor p;
        p.prepareToPlay (rate, 512);
        setTilt (p, -2.0f);
        juce::MidiBuffer midi;

        // The block sizes run from 0 up to far past the 512 passed to prepare.
        for (const int n : { 0, 1, 7, 512, 8192, 20000 })
        {
            auto buffer = makeSine (2, n, 440, rate > 0 ? rate : 44100, 0.9f);
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << n;
        }
    }
}

//==============================================================================
TEST (VellamorProcessor, ProcessBlockNeitherAllocatesNorLocks)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 1024);
    juce::MidiBuffer midi;
    auto buffer = makeSine (2, 1024, 700, 48000, 0.5f);

    // A restored pivot waiting and a tilt change, so every path of a block runs:
    // pending pivot, ramp start, control steps and several analysis frames.
    p.setStateInformation (saveState (p).getData(), static_cast<int> (saveState (p).getSize()));
    setTilt (p, 1.5f);

    // The watch is created after the setup calls, so only the 48 blocks below, 49152 samples, are
    // what it checks.
    RealtimeWatch watch;
    for (int block = 0; block < 48; ++block)
        p.processBlock (buffer, midi);

    EXPECT_EQ (watch.allocations(), 0);
    EXPECT_EQ (watch.locks(), 0);
    // A pivot above 0 shows that the analysis and control paths actually ran inside the watched
    // blocks.
    EXPECT_GT (VellamorProcessorInspector (p).pivotHz(), 0.0f);
}

TEST (VellamorProcessor, PrepareStartsAtTheTiltAndBlocksRampToChanges)
{
    VellamorProcessor p;
    setTilt (p, 2.0f);
    p.prepareToPlay (48000, 480);
    // The engine is inspected through the processor's own instance, so the checks read the state
    // processBlock uses.
    const TiltEngineInspector engine (VellamorProcessorInspector (p).engine());
    // prepare takes the current tilt at once, with no ramp.
    EXPECT_EQ (engine.currentTilt(), 2.0);

    setTilt (p, -1.0f);
    EXPECT_EQ (engine.currentTilt(), 2.0); // nothing reaches the engine between blocks

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    // The ramp covers the 3 dB/oct from 2 to -1 in 300 equal steps of 0.01, so after this block
    // the tilt should read 1.4.
    p.processBlock (buffer, midi);

    // 480 samples are 60 of the ramp's 300 control steps at 48 kHz.
    EXPECT_NEAR (engine.currentTilt(), 2.0 - 3.0 * 60.0 / 300.0, 1e-9);
}
