// The host contract around the audio: lifecycle calls in CLAP's order and
// out of it, the extensions an audio effect offers, its ports and their
// configurations, latency and tail, and JUCE's loop run by the host or by a
// thread of the plug-in's own.

#include "tests/formats/clap/ClapTestInstance.h"
#include "tests/formats/clap/ClapTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Five host option flags; the two sets differ only in the fourth. Tests below use the first where
// the host runs JUCE's loop and the second where the plug-in runs it.
const ClapTestHost::Options hostDrivesTheLoop { true, true, true, true, false };
const ClapTestHost::Options hostWithoutLoop { true, true, true, false, false };
} // namespace

TEST (clapLifecycle, OffersTheExtensionsOfAnAudioEffect)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());

    const struct
    {
        const char* id;
        bool offered;
    } cases[] = {
        { CLAP_EXT_AUDIO_PORTS, true },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, true },
        { CLAP_EXT_NOTE_PORTS, true },
        { CLAP_EXT_PARAMS, true },
        { CLAP_EXT_STATE, true },
        { CLAP_EXT_GUI, true },
        { CLAP_EXT_LATENCY, true },
        { CLAP_EXT_TAIL, true },
        { CLAP_EXT_TIMER_SUPPORT, true },
        { CLAP_EXT_POSIX_FD_SUPPORT, true },
        { CLAP_EXT_THREAD_CHECK, false }, // a host's extension
        { "clap.render", false },
        { "clap.voice-info", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (instance.plugin->get_extension (instance.plugin, c.id) != nullptr, c.offered) << c.id;

    const auto* notePorts = instance.extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS);
    // Note ports are offered but list no ports in either direction.
    EXPECT_EQ (notePorts->count (instance.plugin, true), 0u);
    EXPECT_EQ (notePorts->count (instance.plugin, false), 0u);
}

TEST (clapLifecycle, ActivatesOnlyWithUsableSettingsAndOnlyOnce)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* p = instance.plugin;

    const struct
    {
        double rate;
        uint32_t maxFrames;
    } refused[] = { { 0.0, 512 }, { -48000.0, 512 }, { std::numeric_limits<double>::quiet_NaN(), 512 }, { std::numeric_limits<double>::infinity(), 512 }, { 48000.0, 0 } };

    // Refused: zero, negative, NaN or infinite rates, and a zero maximum block.
    for (const auto& r : refused)
        EXPECT_FALSE (p->activate (p, r.rate, 1, r.maxFrames)) << r.rate << " Hz, " << r.maxFrames;

    ASSERT_TRUE (p->activate (p, 48000.0, 1, 512));
    // A second activate while active is refused even with other settings; deactivate pairs the one
    // that succeeded.
    EXPECT_FALSE (p->activate (p, 44100.0, 1, 512)) << "already active";
    p->deactivate (p);
}

TEST (clapLifecycle, RunsThroughRepeatedActivationsAtChangingRates)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto noise = ClapTestSignals::noise (2, 1024, 5);

    const struct
    {
        double rate;
        uint32_t maxFrames;
    } settings[] = { { 44100.0, 256 }, { 96000.0, 4096 }, { 22050.0, 1u << 16 } };

    for (const auto& s : settings)
    {
        SCOPED_TRACE (s.rate);
        ASSERT_TRUE (instance.activate (s.rate, s.maxFrames));

        auto output = ClapTestSignals::silence (2, 1024);
        EXPECT_EQ (instance.process (noise, output), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

        // Within one activation, reset and a stop then start of processing must each leave the
        // plug-in able to process the next block.
        instance.plugin->reset (instance.plugin);
        EXPECT_EQ (instance.process (noise, output), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

        instance.plugin->stop_processing (instance.plugin);
        EXPECT_TRUE (instance.plugin->start_processing (instance.plugin));
        EXPECT_EQ (instance.process (noise, output), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

        // Deactivating lets the next setting's activate succeed, since activate is refused while
        // active.
        instance.deactivate();
    }
}

TEST (clapLifecycle, OneMainStereoInputAndOutputThatCanProcessInPlace)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* ports = instance.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);

    for (const auto isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        ASSERT_EQ (ports->count (instance.plugin, isInput), 1u);

        clap_audio_port_info_t info {};
        ASSERT_TRUE (ports->get (instance.plugin, 0, isInput, &info));
        // Index 1 is past the one port.
        EXPECT_FALSE (ports->get (instance.plugin, 1, isInput, &info));
        EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        EXPECT_EQ (info.flags & CLAP_AUDIO_PORT_IS_MAIN, static_cast<uint32_t> (CLAP_AUDIO_PORT_IS_MAIN));
        // Without the 64-bit flag the host must send 32-bit samples.
        EXPECT_EQ (info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS, 0u);
        EXPECT_EQ (info.channel_count, 2u);
        ASSERT_NE (info.port_type, nullptr);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        EXPECT_EQ (info.in_place_pair, 0u); // the other direction's port id
    }
}

TEST (clapLifecycle, PortConfigsAreStereoAndMonoChosenOnlyWhileInactive)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* configs = instance.extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    const auto* ports = instance.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    const auto* p = instance.plugin;

    // Two configurations, stereo then mono; their ids are kept for select below.
    ASSERT_EQ (configs->count (p), 2u);
    clap_id ids[2] {};

    for (uint32_t i = 0; i < 2; ++i)
    {
        clap_audio_ports_config_t config {};
        ASSERT_TRUE (configs->get (p, i, &config));
        const auto channels = i == 0 ? 2u : 1u; // stereo, the default, first
        EXPECT_EQ (config.input_port_count, 1u);
        EXPECT_EQ (config.output_port_count, 1u);
        EXPECT_TRUE (config.has_main_input && config.has_main_output);
        EXPECT_EQ (config.main_input_channel_count, channels);
        EXPECT_EQ (config.main_output_channel_count, channels);
        EXPECT_STREQ (config.main_output_port_type, channels == 2 ? CLAP_PORT_STEREO : CLAP_PORT_MONO);
        ids[i] = config.id;
    }

    clap_audio_ports_config_t beyond {};
    EXPECT_FALSE (configs->get (p, 2, &beyond));
    EXPECT_NE (ids[0], ids[1]);

    const auto channelsNow = [&] (bool isInput)
    {
        clap_audio_port_info_t info {};
        EXPECT_TRUE (ports->get (p, 0, isInput, &info));
        return info.channel_count;
    };

    // Selecting mono while inactive changes both ports to one channel.
    EXPECT_TRUE (configs->select (p, ids[1]));
    EXPECT_EQ (channelsNow (true), 1u);
    EXPECT_EQ (channelsNow (false), 1u);

    ASSERT_TRUE (instance.activate (48000.0, 256));
    // While active, select is refused and the ports stay mono.
    EXPECT_FALSE (configs->select (p, ids[0])) << "ports are fixed while active";
    EXPECT_EQ (channelsNow (false), 1u);
    instance.deactivate();

    // An id built from the two known ones is refused; ids 0 and 1, for example, give 2.
    EXPECT_FALSE (configs->select (p, ids[0] + ids[1] + 1));
    EXPECT_TRUE (configs->select (p, ids[0]));
    EXPECT_EQ (channelsNow (false), 2u);
}

TEST (clapLifecycle, NoLatencyAndNoTail)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* latency = instance.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
    const auto* tail = instance.extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);

    // Latency is 0 both before and after activation at 96 kHz, and the tail is 0 too.
    EXPECT_EQ (latency->get (instance.plugin), 0u);
    ASSERT_TRUE (instance.activate (96000.0, 512));
    EXPECT_EQ (latency->get (instance.plugin), 0u);
    EXPECT_EQ (tail->get (instance.plugin), 0u);
}

//==============================================================================
// JUCE's loop: the host's descriptors and timer when it offers them, a
// thread of the plug-in's own otherwise; main-thread host calls stay on the
// main thread either way.

TEST (clapLifecycle, HostDrivenLoopHoldsJucesDescriptorsAndATimerUntilDestroyed)
{
    ClapTestInstance instance (hostDrivesTheLoop);
    ASSERT_TRUE (instance.isValid());

    EXPECT_FALSE (instance.host.descriptors.empty()) << "JUCE's message queue at least";
    // At least JUCE's queue descriptor, and exactly one timer.
    EXPECT_EQ (instance.host.timers.size(), 1u);

    // Work posted to JUCE's queue is done by the host's callbacks, leaving
    // nothing ready: a descriptor left ready would make this level-triggered
    // loop call back on every turn, thousands of times.
    instance.setTiltByFlush (1.0);
    instance.host.pumpFor (std::chrono::milliseconds (300));
    EXPECT_LT (instance.host.descriptorCallbacks, 100);

    // destroy gives back every descriptor and timer it registered.
    instance.destroy();
    EXPECT_TRUE (instance.host.descriptors.empty());
    EXPECT_TRUE (instance.host.timers.empty());
    EXPECT_EQ (instance.host.mainThreadViolations, 0);
}

TEST (clapLifecycle, AnotherInstanceTakesOverDescriptorsAReactorHostHeldForTheFirst)
{
    auto options = hostDrivesTheLoop;
    // With sharedReactor set, the second host refuses descriptors the first host already watches,
    // so the second starts with none.
    options.sharedReactor = true;

    auto first = std::make_unique<ClapTestInstance> (options);
    ClapTestInstance second (options);
    ASSERT_TRUE (first->isValid() && second.isValid());

    const auto heldByFirst = first->host.descriptors;
    ASSERT_FALSE (heldByFirst.empty());
    EXPECT_TRUE (second.host.descriptors.empty()) << "the reactor refuses descriptors it already watches";

    first.reset();
    // Once the first instance is gone, the second's host holds exactly the same descriptors.
    EXPECT_EQ (second.host.descriptors, heldByFirst);
    EXPECT_EQ (second.host.mainThreadViolations, 0);
}

TEST (clapLifecycle, OwnMessageThreadServesAHostWithoutALoop)
{
    ClapTestInstance instance (hostWithoutLoop);
    ASSERT_TRUE (instance.isValid());

    // Saving and restoring happen on the plug-in's own JUCE thread; the host
    // hears back on its main thread.
    instance.setTiltByFlush (-1.5);
    // Saved at −1.5, then changed to 0.5; loading must bring back −1.5.
    const auto saved = instance.saveState();
    instance.setTiltByFlush (0.5);
    ASSERT_TRUE (instance.loadState (saved));
    EXPECT_DOUBLE_EQ (instance.tilt(), -1.5);

    ASSERT_TRUE (instance.activate (48000.0, 256));
    auto output = ClapTestSignals::silence (2, 256);
    // Processing also works while the plug-in's own thread runs JUCE.
    EXPECT_EQ (instance.process (ClapTestSignals::noise (2, 256, 1), output), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

    instance.destroy();
    // Counted after destroy, so every host call the instance made is included: one rescan in all,
    // and none off the main thread.
    EXPECT_EQ (instance.host.paramRescans.size(), 1u);
    EXPECT_EQ (instance.host.mainThreadViolations, 0);
}
