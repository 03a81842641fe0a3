/*
 * Wraps one plug-in instance made through the loaded binary's factory, with its own test host, and
 * drives it through the calls a host makes. The constructor leaves plugin null on any failure, so
 * isValid() must be checked before other methods are used. A test activates, then calls process(),
 * processInPlace() or run(). The param, state and tilt helpers go through the plug-in's
 * extensions, and destroy() tears the instance down in the order the calls require.
 */
#include "tests/formats/clap/ClapTestInstance.h"

#include "tests/formats/clap/ClapTestBinary.h"
#include "tests/formats/clap/ClapTestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
std::vector<float*> pointersTo (ClapTestAudio& audio)
{
    std::vector<float*> pointers;
    for (auto& channel : audio)
        pointers.push_back (channel.data());
    return pointers;
}

uint32_t numFrames (const ClapTestAudio& audio)
{
    // The frame count comes from the first channel alone, so every channel must be at least that
    // long; with no channels it is zero.
    return audio.empty() ? 0u : static_cast<uint32_t> (audio.front().size());
}
} // namespace

ClapTestInstance::ClapTestInstance (ClapTestHost::Options options)
    : host (options)
{
    // Any failure from here on returns with plugin still null, so isValid() reports it.
    const auto* factory = ClapTestBinary::factory();

    if (factory == nullptr)
        return;

    const auto* created = factory->create_plugin (factory, host.get(), VELLAMOR_CLAP_ID);

    if (created == nullptr)
        return;

    host.attach (created);

    if (! created->init (created))
    {
        // A plug-in whose init failed is destroyed at once and never stored.
        created->destroy (created);
        return;
    }

    plugin = created;
}

ClapTestInstance::~ClapTestInstance()
{
    destroy();
}

void ClapTestInstance::destroy()
{
    if (plugin == nullptr)
        return;

    // CLAP requires a plug-in to be deactivated before it is destroyed, so deactivate() runs first
    // and does nothing when the instance is not active.
    deactivate();
    plugin->destroy (plugin);
    plugin = nullptr;
    // Detaching stops a later pumpFor() from calling into the destroyed plug-in; since plugin is
    // now null, a second destroy() returns early.
    host.attach (nullptr);
}

//==============================================================================
bool ClapTestInstance::activate (double sampleRate, uint32_t maxFrames)
{
    // The minimum frame count passed is 1, so blocks of any size from 1 to maxFrames may follow.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    return active && plugin->start_processing (plugin);
}

void ClapTestInstance::deactivate()
{
    if (! active)
        return;

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    active = false;
}

clap_process_status ClapTestInstance::process (const ClapTestAudio& input,
                                               ClapTestAudio& output,
                                               const ClapTestInputEvents* events,
                                               ClapTestOutputEvents* outEvents)
{
    // The plug-in receives non-const pointers into this copy; comparing it with the caller's input
    // afterwards detects writes.
    auto inputCopy = input; // the plug-in gets writable pointers but must not write
    auto inputPointers = pointersTo (inputCopy);
    auto outputPointers = pointersTo (output);

    clap_audio_buffer_t inBuffer {};
    inBuffer.data32 = inputPointers.data();
    inBuffer.channel_count = static_cast<uint32_t> (inputPointers.size());

    clap_audio_buffer_t outBuffer {};
    outBuffer.data32 = outputPointers.data();
    outBuffer.channel_count = static_cast<uint32_t> (outputPointers.size());

    // Empty lists stand in for null arguments, so the plug-in always gets valid event lists; both
    // live until process() returns.
    const ClapTestInputEvents noEvents;
    ClapTestOutputEvents ignored;

    clap_process_t context {};
    context.steady_time = steadyTime;
    context.frames_count = numFrames (output);
    context.audio_inputs = &inBuffer;
    context.audio_outputs = &outBuffer;
    context.audio_inputs_count = 1;
    context.audio_outputs_count = 1;
    context.in_events = (events != nullptr ? events : &noEvents)->get();
    context.out_events = (outEvents != nullptr ? outEvents : &ignored)->get();

    // The plug-in sees the value before the increment, so two 512-frame blocks see steady times 0
    // and 512.
    steadyTime += context.frames_count;
    const auto status = plugin->process (plugin, &context);

    // Comparing bytes rather than floats keeps NaN samples from counting as changed, since NaN
    // never compares equal to itself.
    for (size_t ch = 0; ch < input.size(); ++ch)
        if (! input[ch].empty() && std::memcmp (inputCopy[ch].data(), input[ch].data(), input[ch].size() * sizeof (float)) != 0) // NaN-safe
            ADD_FAILURE() << "the plug-in wrote into its input";

    return status;
}

clap_process_status ClapTestInstance::processInPlace (ClapTestAudio& audio, const ClapTestInputEvents* events)
{
    auto pointers = pointersTo (audio);

    clap_audio_buffer_t buffer {};
    // The same pointer array serves as input and output, so the plug-in sees identical channel
    // pointers on both sides; its output events are always discarded.
    buffer.data32 = pointers.data();
    buffer.channel_count = static_cast<uint32_t> (pointers.size());

    const ClapTestInputEvents noEvents;
    ClapTestOutputEvents ignored;

    clap_process_t context {};
    context.steady_time = steadyTime;
    context.frames_count = numFrames (audio);
    context.audio_inputs = &buffer;
    context.audio_outputs = &buffer;
    context.audio_inputs_count = 1;
    context.audio_outputs_count = 1;
    context.in_events = (events != nullptr ? events : &noEvents)->get();
    context.out_events = ignored.get();

    steadyTime += context.frames_count;
    return plugin->process (plugin, &context);
}

ClapTestAudio ClapTestInstance::run (const ClapTestAudio& input, const std::vector<uint32_t>& blockSizes, const std::vector<TiltChange>& changes)
{
    ClapTestAudio output (input.size(), std::vector<float> (input.front().size()));
    const auto total = static_cast<uint64_t> (input.front().size());
    const auto id = tiltId();
    size_t nextBlock = 0;

    for (uint64_t start = 0; start < total;)
    {
        // Block sizes are used in turn and the last block is clipped to what remains; for 1000
        // frames and sizes {256, 100}, the blocks are 256, 100, 256, 100, 256 and 32.
        const auto n = std::min<uint64_t> (blockSizes[nextBlock++ % blockSizes.size()], total - start);

        ClapTestAudio in, out;
        for (const auto& channel : input)
        {
            in.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (start), channel.begin() + static_cast<std::ptrdiff_t> (start + n));
            out.emplace_back (n, 0.0f);
        }

        ClapTestInputEvents events;
        // A change at position 300 falls in the block starting at 256 with 100 frames and is sent
        // at time 44; changes at or beyond the total length are never sent.
        for (const auto& change : changes)
            if (change.position >= start && change.position < start + n)
                events.events.push_back (makeParamValueEvent (static_cast<uint32_t> (change.position - start), id, change.value));

        // Each block is expected to return CLAP_PROCESS_CONTINUE_IF_NOT_QUIET; a different status
        // is recorded as a failure and the run carries on.
        EXPECT_EQ (process (in, out, &events), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);

        for (size_t ch = 0; ch < out.size(); ++ch)
            std::copy (out[ch].begin(), out[ch].end(), output[ch].begin() + static_cast<std::ptrdiff_t> (start));

        start += n;
    }

    return output;
}

//==============================================================================
void ClapTestInstance::flush (const ClapTestInputEvents& events, ClapTestOutputEvents* outEvents)
{
    ClapTestOutputEvents ignored;
    const auto* params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    // Output events from the flush are discarded unless the caller passes a list.
    params->flush (plugin, events.get(), (outEvents != nullptr ? outEvents : &ignored)->get());
}

std::vector<uint8_t> ClapTestInstance::saveState()
{
    // The default stream takes whole writes and never fails, so only the plug-in's own answer
    // decides the result.
    ClapTestOutputStream stream;
    const auto* state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    EXPECT_TRUE (state->save (plugin, stream.get()));
    return stream.bytes;
}

bool ClapTestInstance::loadState (const std::vector<uint8_t>& bytes)
{
    ClapTestInputStream stream (bytes);
    const auto* state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    return state->load (plugin, stream.get());
}

clap_id ClapTestInstance::tiltId() const
{
    const auto* params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);

    // A missing params extension skips the loop; the name must match exactly, and the first match
    // wins.
    for (uint32_t i = 0; params != nullptr && i < params->count (plugin); ++i)
    {
        clap_param_info_t info {};
        if (params->get_info (plugin, i, &info) && std::strcmp (info.name, "Tilt") == 0)
            return info.id;
    }

    ADD_FAILURE() << "no parameter named Tilt";
    return CLAP_INVALID_ID;
}

double ClapTestInstance::tilt() const
{
    // This starting value is returned unchanged if get_value fails, alongside the recorded
    // failure.
    double value = -999.0;
    const auto* params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    EXPECT_TRUE (params->get_value (plugin, tiltId(), &value));
    return value;
}

void ClapTestInstance::setTiltByFlush (double value)
{
    // The event sits at time 0 with no cookie, and a flush with no output list discards what the
    // plug-in sends back.
    flush (ClapTestInputEvents ({ makeParamValueEvent (0, tiltId(), value) }));
}
