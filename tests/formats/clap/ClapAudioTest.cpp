// Audio through the binary: the measured slope is the tilt at two rates with
// uneven blocks (the same check as the VST3 and LV2 builds), the tilt
// reaches the sound by every route, a change acts on the sample it falls on,
// zero tilt is bit-transparent, bad input leaves no trace, every kind of
// block gets the right status, and the audio path neither locks nor
// allocates.

#include "tests/formats/clap/ClapTestInstance.h"
#include "tests/formats/clap/ClapTestSignals.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const std::vector<uint32_t> unevenBlocks { 64, 1000, 17, 4096, 512, 1, 333 };
constexpr double fixedPivotHz = 1000.0;

/** An active instance whose tilt and pivot come from a restored state, so
    the engine starts from both without a ramp. */
std::unique_ptr<ClapTestInstance> instanceAt (double tilt, double rate, uint32_t maxFrames = 4096)
{
    auto instance = std::make_unique<ClapTestInstance>();

    if (! instance->isValid() || ! instance->loadState (ClapTestSignals::stateBlock (tilt, fixedPivotHz)) || ! instance->activate (rate, maxFrames))
        ADD_FAILURE() << "no usable instance";

    return instance;
}
} // namespace

TEST (clapAudio, MeasuredSlopeIsTheTiltAtTwoRatesWithUnevenBlocks)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        for (const double tilt : { -2.0, -1.0, 1.0, 2.0 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, tilt " << tilt);
            auto instance = instanceAt (tilt, rate);
            const auto response = ClapTestSignals::impulseResponse (*instance, 2, unevenBlocks);
            EXPECT_NEAR (ClapTestSignals::slopeDbPerOctave (response, rate, 250.0, 4000.0), tilt, 0.06 * std::abs (tilt) + 0.02);
        }
    }
}

TEST (clapAudio, TiltReachesTheSoundByEveryRoute)
{
    enum class Route
    {
        flushBeforeActivation,
        flushWhileActive,
        eventAtBlockStart,
        eventInsideABlock
    };

    constexpr double rate = 48000.0;
    constexpr double tilt = 1.0;

    for (const auto route : { Route::flushBeforeActivation, Route::flushWhileActive, Route::eventAtBlockStart, Route::eventInsideABlock })
    {
        SCOPED_TRACE (static_cast<int> (route));
        ClapTestInstance instance;
        ASSERT_TRUE (instance.isValid());
        ASSERT_TRUE (instance.loadState (ClapTestSignals::stateBlock (0.0, fixedPivotHz)));

        if (route == Route::flushBeforeActivation)
            instance.setTiltByFlush (tilt);

        ASSERT_TRUE (instance.activate (rate, 4096));

        if (route == Route::flushWhileActive)
            instance.setTiltByFlush (tilt);

        // 100 ms of silence takes any 50 ms ramp to its end; silence leaves the pivot alone.
        std::vector<ClapTestInstance::TiltChange> changes;
        if (route == Route::eventAtBlockStart)
            changes.push_back ({ 0, tilt });
        if (route == Route::eventInsideABlock)
            changes.push_back ({ 300, tilt });

        instance.run (ClapTestSignals::silence (2, 4800), { 512 }, changes);

        const auto response = ClapTestSignals::impulseResponse (instance, 2, { 512 });
        EXPECT_NEAR (ClapTestSignals::slopeDbPerOctave (response, rate, 250.0, 4000.0), tilt, 0.08);
        EXPECT_DOUBLE_EQ (instance.tilt(), tilt);
    }
}

TEST (clapAudio, AChangeActsOnTheSampleItFallsOn)
{
    // The engine's output does not depend on block sizes, so a change the
    // plug-in splits a block for must sound exactly like the same change at
    // the start of a block the host split itself.
    const auto input = ClapTestSignals::noise (2, 4096, 21);
    constexpr uint64_t at = 1224;

    const auto through = [&input] (const std::vector<uint32_t>& blocks, uint64_t position)
    {
        auto instance = instanceAt (0.0, 48000.0);
        return instance->run (input, blocks, { { position, 2.0 } });
    };

    const auto splitByPlugin = through ({ 512 }, at);
    const auto splitByHost = through ({ 512, 512, 200, 312, 512, 512, 512, 512, 512 }, at);
    const auto atBlockStart = through ({ 512 }, 1024);

    EXPECT_EQ (splitByPlugin, splitByHost);
    EXPECT_NE (splitByPlugin, atBlockStart) << "the comparison must be able to fail";
}

TEST (clapAudio, ZeroTiltPassesAudioBitForBit)
{
    enum class Buffers
    {
        separate,
        inPlace
    };

    const struct
    {
        size_t channels;
        Buffers buffers;
        bool zeroEventsInBlocks;
    } cases[] = { { 2, Buffers::separate, false }, { 2, Buffers::inPlace, false }, { 1, Buffers::separate, false }, { 2, Buffers::separate, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels" << (c.buffers == Buffers::inPlace ? ", in place" : "") << (c.zeroEventsInBlocks ? ", with events" : ""));
        ClapTestInstance instance;
        ASSERT_TRUE (instance.isValid());

        if (c.channels == 1)
        {
            const auto* configs = instance.extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
            clap_audio_ports_config_t mono {};
            ASSERT_TRUE (configs->get (instance.plugin, 1, &mono));
            ASSERT_TRUE (configs->select (instance.plugin, mono.id));
        }

        ASSERT_TRUE (instance.activate (44100.0, 4096));
        const auto input = ClapTestSignals::noise (c.channels, 44100 * 2, 3);

        if (c.buffers == Buffers::inPlace)
        {
            auto audio = input;
            for (size_t start = 0; start < audio[0].size(); start += 1000)
            {
                ClapTestAudio block;
                for (const auto& channel : audio)
                    block.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (start), channel.begin() + static_cast<std::ptrdiff_t> (std::min (start + 1000, channel.size())));

                EXPECT_EQ (instance.processInPlace (block), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

                for (size_t ch = 0; ch < block.size(); ++ch)
                    std::copy (block[ch].begin(), block[ch].end(), audio[ch].begin() + static_cast<std::ptrdiff_t> (start));
            }

            EXPECT_EQ (audio, input);
            continue;
        }

        std::vector<ClapTestInstance::TiltChange> zeroes;
        if (c.zeroEventsInBlocks)
            for (uint64_t position = 5; position < input[0].size(); position += 777)
                zeroes.push_back ({ position, 0.0 });

        EXPECT_EQ (instance.run (input, unevenBlocks, zeroes), input);
    }
}

TEST (clapAudio, NonFiniteInputComesOutFiniteAndLeavesNoTrace)
{
    // Bad samples are taken as silence: the output equals that of clean input
    // with zeros in their place, during the block and after it.
    auto bad = ClapTestSignals::noise (2, 8192, 8);
    auto zeroed = bad;

    const struct
    {
        size_t channel, index;
        float value;
    } spoilt[] = { { 0, 10, std::numeric_limits<float>::quiet_NaN() },
                   { 1, 11, std::numeric_limits<float>::infinity() },
                   { 0, 700, -std::numeric_limits<float>::infinity() },
                   { 1, 4000, std::numeric_limits<float>::signaling_NaN() } };

    for (const auto& s : spoilt)
    {
        bad[s.channel][s.index] = s.value;
        zeroed[s.channel][s.index] = 0.0f;
    }

    const auto fromBad = instanceAt (1.5, 48000.0)->run (bad, { 512 });
    const auto fromZeroed = instanceAt (1.5, 48000.0)->run (zeroed, { 512 });

    EXPECT_TRUE (ClapTestSignals::allFinite (fromBad));
    EXPECT_EQ (fromBad, fromZeroed);
}

TEST (clapAudio, EveryKindOfBlockGetsTheRightStatus)
{
    auto instance = instanceAt (1.0, 48000.0);
    auto* plugin = instance->plugin;

    std::vector<float> left, right;
    float* channels[] = { nullptr, nullptr };
    float* missing[] = { nullptr, nullptr };

    const ClapTestInputEvents noEvents;
    ClapTestOutputEvents out;

    const struct
    {
        const char* what;
        uint32_t frames;
        bool withInput, withOutput, outputData;
        clap_process_status expected;
    } cases[] = {
        { "no input buffer", 64, false, true, true, CLAP_PROCESS_CONTINUE_IF_NOT_QUIET },
        { "a normal block", 64, true, true, true, CLAP_PROCESS_CONTINUE_IF_NOT_QUIET },
        { "an empty block", 0, true, true, true, CLAP_PROCESS_CONTINUE_IF_NOT_QUIET },
        { "an empty block without buffers", 0, false, false, false, CLAP_PROCESS_CONTINUE_IF_NOT_QUIET },
        { "no output buffer", 64, true, false, false, CLAP_PROCESS_ERROR },
        { "output without sample data", 64, true, true, false, CLAP_PROCESS_ERROR },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        left.assign (64, 0.25f);
        right.assign (64, 0.25f);
        channels[0] = left.data();
        channels[1] = right.data();

        clap_audio_buffer_t input {}, output {};
        input.data32 = channels;
        input.channel_count = 2;
        output.data32 = c.outputData ? channels : missing;
        output.channel_count = 2;

        clap_process_t context {};
        context.steady_time = -1;
        context.frames_count = c.frames;
        context.audio_inputs = c.withInput ? &input : nullptr;
        context.audio_inputs_count = c.withInput ? 1 : 0;
        context.audio_outputs = c.withOutput ? &output : nullptr;
        context.audio_outputs_count = c.withOutput ? 1 : 0;
        context.in_events = noEvents.get();
        context.out_events = out.get();

        EXPECT_EQ (plugin->process (plugin, &context), c.expected);

        // Without input, the engine at rest turns the silence it hears into silence.
        if (! c.withInput && c.frames > 0)
        {
            EXPECT_EQ (left, std::vector<float> (64, 0.0f));
        }
    }
}

TEST (clapAudio, AudioPathNeitherLocksNorAllocates)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());

    {
        // The watch sees into the plug-in: preparing the engine allocates.
        RealtimeWatch watch;
        ASSERT_TRUE (instance.activate (48000.0, 512));
        ASSERT_GT (watch.allocations(), 0) << "the watch does not reach the plug-in's allocations";
    }

    // Everything the host needs is made before the watch starts.
    auto input = ClapTestSignals::noise (2, 512, 4);
    auto output = ClapTestSignals::silence (2, 512);
    float* in[] = { input[0].data(), input[1].data() };
    float* outChannels[] = { output[0].data(), output[1].data() };
    clap_audio_buffer_t inBuffer {}, outBuffer {};
    inBuffer.data32 = in;
    inBuffer.channel_count = 2;
    outBuffer.data32 = outChannels;
    outBuffer.channel_count = 2;

    const auto id = instance.tiltId();
    const ClapTestInputEvents none;
    const ClapTestInputEvents unchanged ({ makeParamValueEvent (0, id, 0.0), makeParamValueEvent (200, id, 0.0) });
    const ClapTestInputEvents changes ({ makeParamValueEvent (100, id, 1.0), makeParamValueEvent (300, id, -1.0) });
    ClapTestOutputEvents out;
    out.received.reserve (64);

    const auto processWith = [&] (const ClapTestInputEvents& events, uint32_t frames = 512)
    {
        clap_process_t context {};
        context.steady_time = -1;
        context.frames_count = frames;
        context.audio_inputs = &inBuffer;
        context.audio_outputs = &outBuffer;
        context.audio_inputs_count = 1;
        context.audio_outputs_count = 1;
        context.in_events = events.get();
        context.out_events = out.get();
        return instance.plugin->process (instance.plugin, &context);
    };

    processWith (none); // whatever starts lazily starts here

    {
        RealtimeWatch watch;
        for (int i = 0; i < 20; ++i)
        {
            processWith (none);
            processWith (unchanged);
        }
        EXPECT_EQ (watch.allocations(), 0);
        EXPECT_EQ (watch.releases(), 0);
        EXPECT_EQ (watch.locks(), 0);
    }

    {
        // JUCE's parameters tell their listeners under a lock of their own;
        // nothing allocates.
        RealtimeWatch watch;
        for (int i = 0; i < 20; ++i)
            processWith (changes);
        EXPECT_EQ (watch.allocations(), 0);
        EXPECT_EQ (watch.releases(), 0);
    }

    {
        // Blocks of varying size, with changes where they fit. The CLAP
        // build has no bypass parameter: a CLAP host bypasses by not calling
        // process.
        RealtimeWatch watch;
        for (const uint32_t frames : { 1u, 17u, 64u, 256u, 333u, 512u })
        {
            processWith (none, frames);
            processWith (frames > 300 ? changes : (frames > 200 ? unchanged : none), frames);
        }
        EXPECT_EQ (watch.allocations(), 0);
        EXPECT_EQ (watch.releases(), 0);
    }
}
