/*
 * Implements one CLAP plug-in instance around a juce::AudioProcessor. The constructor fills the
 * clap_plugin_t with free functions that recover the instance through plugin_data. init acquires
 * the shared JUCE runtime, and on the message thread it builds the processor, the parameter table
 * and the outbox, in that order. activate prepares the processor and the audio path. process then
 * drains the outbox, applies host parameter events and renders the audio in slices between them.
 * State, port selection and the editor all run on the message thread through the runtime, and
 * destroy tears everything down and deletes the instance.
 */
#include "formats/clap/ClapPlugin.h"

#include "formats/clap/ClapDescriptor.h"
#include "formats/clap/ClapStateStreams.h"
#include "processor/VellamorProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

// The factory that every client of the processor calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
// Mono and stereo, input equal to output; offered when the processor accepts them.
constexpr struct
{
    // The id that portConfig reports and selectPortConfig looks up.
    clap_id id;
    const char* name;
    int numChannels;
} candidatePortConfigs[] = { { 2, "Stereo", 2 }, { 1, "Mono", 1 } };

juce::AudioProcessor::BusesLayout layoutOf (int numChannels)
{
    // The same channel set goes on one input bus and one output bus, so 2 gives stereo in and
    // stereo out.
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return layout;
}

const char* portTypeOf (uint32_t numChannels) noexcept
{
    // Only one and two channels have a CLAP port type; any other count gives nullptr.
    return numChannels == 1 ? CLAP_PORT_MONO : numChannels == 2 ? CLAP_PORT_STEREO
                                                                : nullptr;
}

//==============================================================================
// The core entry points; each forwards to the instance.
bool initCallback (const clap_plugin_t* p) { return ClapPlugin::from (p)->init(); }
void destroyCallback (const clap_plugin_t* p) { ClapPlugin::from (p)->destroy(); }
bool activateCallback (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames) { return ClapPlugin::from (p)->activate (rate, minFrames, maxFrames); }
void deactivateCallback (const clap_plugin_t* p) { ClapPlugin::from (p)->deactivate(); }
bool startProcessingCallback (const clap_plugin_t* p) { return ClapPlugin::from (p)->startProcessing(); }
void stopProcessingCallback (const clap_plugin_t* p) { ClapPlugin::from (p)->stopProcessing(); }
void resetCallback (const clap_plugin_t* p) { ClapPlugin::from (p)->reset(); }

clap_process_status processCallback (const clap_plugin_t* p, const clap_process_t* process)
{
    // A null process pointer is answered with an error without touching the instance.
    return process != nullptr ? ClapPlugin::from (p)->process (*process) : CLAP_PROCESS_ERROR;
}

const void* getExtensionCallback (const clap_plugin_t* p, const char* id) { return ClapPlugin::from (p)->getExtension (id); }
void onMainThreadCallback (const clap_plugin_t*) {}
} // namespace

//==============================================================================
ClapPlugin::ClapPlugin (const clap_host_t& hostToServe)
    : host (hostToServe)
{
    plugin.desc = &getVellamorClapDescriptor();
    // plugin_data is how from() finds this instance again in every callback.
    plugin.plugin_data = this;
    plugin.init = initCallback;
    plugin.destroy = destroyCallback;
    plugin.activate = activateCallback;
    plugin.deactivate = deactivateCallback;
    plugin.start_processing = startProcessingCallback;
    plugin.stop_processing = stopProcessingCallback;
    plugin.reset = resetCallback;
    plugin.process = processCallback;
    plugin.get_extension = getExtensionCallback;
    plugin.on_main_thread = onMainThreadCallback;
}

ClapPlugin* ClapPlugin::from (const clap_plugin_t* p) noexcept
{
    // Valid only for clap_plugin_t objects filled in by this class's constructor.
    return static_cast<ClapPlugin*> (p->plugin_data);
}

//==============================================================================
void ClapPlugin::createProcessor()
{
    processor.reset (createPluginFilter());

    // If the factory fails, parameters and outbox stay null and init reports failure.
    if (processor == nullptr)
        return;

    parameters = std::make_unique<ClapParameters> (*processor);
    outbox = std::make_unique<ClapParameterOutbox> (*processor, *parameters, [this]
                                                    { requestFlush(); });

    // Only the layouts the processor accepts are kept, in candidate order, so stereo comes before
    // mono.
    for (const auto& candidate : candidatePortConfigs)
        if (processor->checkBusesLayoutSupported (layoutOf (candidate.numChannels)))
            portConfigs.push_back ({ candidate.id, candidate.name, candidate.numChannels });
}

void ClapPlugin::releaseProcessor()
{
    // The editor host and the outbox were built on the processor (the outbox also on the
    // parameters), so they go first and the processor goes last.
    editorHost.reset();
    outbox.reset();
    parameters.reset();
    processor.reset();
}

bool ClapPlugin::init()
{
    // A second init on the same instance is refused.
    if (runtime != nullptr)
        return false;

    hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);
    hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);
    const auto* hostFds = hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    const auto* hostTimers = hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);

    // The host can drive JUCE's loop only if it offers both fd and timer registration with all
    // four functions present.
    const auto hostCanDriveLoop = hostFds != nullptr && hostFds->register_fd != nullptr && hostFds->unregister_fd != nullptr && hostTimers != nullptr && hostTimers->register_timer != nullptr && hostTimers->unregister_timer != nullptr;

    runtime = ClapJuceRuntime::acquire (hostCanDriveLoop);

    // The runtime may run in another mode than the one asked for, so the host loop is made only
    // when both agree.
    if (runtime->getMode() == ClapJuceRuntime::Mode::hostDriven && hostCanDriveLoop)
        hostLoop = std::make_unique<ClapHostEventLoop> (host, *hostFds, *hostTimers, *runtime);

    runtime->callOnMessageThread ([this]
                                  { createProcessor(); });
    // init succeeds exactly when the processor was created.
    return processor != nullptr;
}

void ClapPlugin::destroy()
{
    // Deactivating first means releaseResources runs before the processor is released.
    if (active)
        deactivate();

    if (runtime != nullptr)
        runtime->callOnMessageThread ([this]
                                      { releaseProcessor(); });

    hostLoop.reset();
    runtime.reset(); // the last instance shuts JUCE down

    // After this the instance and its clap_plugin_t are gone; the host must not call through them
    // again.
    delete this;
}

//==============================================================================
bool ClapPlugin::activate (double sampleRate, uint32_t, uint32_t maxFrames)
{
    // Refuses double activation, before-init use, non-finite or non-positive rates, and a zero
    // block size.
    if (active || processor == nullptr || ! std::isfinite (sampleRate) || sampleRate <= 0.0 || maxFrames == 0)
        return false;

    // Block sizes above the int range are capped: 4096 stays 4096, and anything past INT_MAX
    // becomes INT_MAX.
    const auto maxBlock = static_cast<int> (std::min<uint32_t> (maxFrames, static_cast<uint32_t> (std::numeric_limits<int>::max())));
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor->prepareToPlay (sampleRate, maxBlock);
    audioPath.prepare (*processor, processor->getMainBusNumOutputChannels());

    // Kept atomic because tail() reads it from the main thread.
    activeSampleRate = sampleRate;
    active = true;
    return true;
}

void ClapPlugin::deactivate()
{
    if (! active)
        return;

    active = false;
    // With the rate at zero, tail() reports 0 while inactive.
    activeSampleRate = 0.0;
    processor->releaseResources();
}

bool ClapPlugin::startProcessing() noexcept
{
    // Processing can start only on an activated instance.
    return active;
}

void ClapPlugin::stopProcessing() noexcept
{
}

void ClapPlugin::reset() noexcept
{
    // The only reset JUCE gives a processor; it must be real-time safe.
    if (active)
        processor->reset();
}

//==============================================================================
clap_process_status ClapPlugin::process (const clap_process_t& context) noexcept
{
    if (! active)
        return CLAP_PROCESS_ERROR;

    // While this lives, parameter changes made by host events on this thread are not echoed back
    // to the host as output events.
    const ClapParameterOutbox::ScopedHostChange fromHost (*outbox, ClapParameterOutbox::Side::events);

    // The editor's changes happened before this block.
    outbox->drainTo (context.out_events);

    const auto frames = context.frames_count;
    // When the buffers are unusable, the events are still applied below so parameter state stays
    // current, but nothing is rendered and an error is returned.
    const auto audioIsUsable = audioPath.begin (context);
    const auto* in = context.in_events;
    // A missing list, or one without size or get, counts as no events.
    const auto numEvents = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0u;

    // The processor reads its parameters once per block, so the block is
    // split where a change falls: the change then starts on its own sample.
    uint32_t rendered = 0;

    for (uint32_t i = 0; i < numEvents; ++i)
    {
        const auto* header = in->get (in, i);

        if (header == nullptr)
            continue;

        if (audioIsUsable)
        {
            // Event times past the block are clamped to its end; an event at or before the
            // rendered position is applied without rendering. With 512 frames and events at 100
            // and 300, slices 0-100, 100-300 and then 300-512 are rendered.
            const auto at = std::min (header->time, frames);

            if (at > rendered)
            {
                audioPath.render (rendered, at - rendered);
                rendered = at;
            }
        }

        applyEvent (*header);
    }

    if (! audioIsUsable)
        return CLAP_PROCESS_ERROR;

    // Renders what is left after the last event, possibly zero frames.
    audioPath.render (rendered, frames - rendered);

    // Nothing rings on after the input: the host may put us to sleep once
    // the output is quiet.
    return CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
}

void ClapPlugin::flush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept
{
    // Without an outbox (no processor was created) there is nothing to drain or apply to.
    if (outbox == nullptr)
        return;

    const ClapParameterOutbox::ScopedHostChange fromHost (*outbox, ClapParameterOutbox::Side::events);
    // Outgoing changes are handed over before the host's incoming events are applied, the same
    // order process() uses.
    outbox->drainTo (out);

    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;

    for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        if (const auto* header = in->get (in, i))
            applyEvent (*header);
}

void ClapPlugin::applyEvent (const clap_event_header_t& header) noexcept
{
    // Only core parameter-value events whose size covers the full struct are used; every other
    // event is ignored.
    if (header.space_id == CLAP_CORE_EVENT_SPACE_ID && header.type == CLAP_EVENT_PARAM_VALUE && header.size >= sizeof (clap_event_param_value_t))
        parameters->applyHostValue (*reinterpret_cast<const clap_event_param_value_t*> (&header));
}

void ClapPlugin::requestFlush() const
{
    // Does nothing when the host lacks the params extension or its request_flush.
    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (&host);
}

//==============================================================================
uint32_t ClapPlugin::audioPortCount (bool isInput) const
{
    // At most one port per direction, and only when the processor has a bus on that side.
    return processor != nullptr && processor->getBusCount (isInput) > 0 ? 1u : 0u;
}

bool ClapPlugin::audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    if (index >= audioPortCount (isInput))
        return false;

    const auto* bus = processor->getBus (isInput, 0);
    // The count comes from the processor's current layout, so it follows selectPortConfig.
    const auto numChannels = static_cast<uint32_t> (bus->getNumberOfChannels());

    info = {};
    info.id = 0;
    bus->getName().copyToUTF8 (info.name, CLAP_NAME_SIZE);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = numChannels;
    info.port_type = portTypeOf (numChannels);
    // The in-place partner is port 0 on the other side when that side exists.
    info.in_place_pair = audioPortCount (! isInput) > 0 ? 0 : CLAP_INVALID_ID;
    return true;
}

uint32_t ClapPlugin::portConfigCount() const noexcept
{
    return static_cast<uint32_t> (portConfigs.size());
}

bool ClapPlugin::portConfig (uint32_t index, clap_audio_ports_config_t& config) const
{
    if (index >= portConfigs.size())
        return false;

    const auto& chosen = portConfigs[index];
    // A config always has one main input and one main output with the same channel count.
    const auto numChannels = static_cast<uint32_t> (chosen.numChannels);

    config = {};
    config.id = chosen.id;
    juce::String (chosen.name).copyToUTF8 (config.name, CLAP_NAME_SIZE);
    config.input_port_count = 1;
    config.output_port_count = 1;
    config.has_main_input = true;
    config.main_input_channel_count = numChannels;
    config.main_input_port_type = portTypeOf (numChannels);
    config.has_main_output = true;
    config.main_output_channel_count = numChannels;
    config.main_output_port_type = portTypeOf (numChannels);
    return true;
}

bool ClapPlugin::selectPortConfig (clap_id id)
{
    // Layouts change only while inactive and only with a processor.
    if (active || processor == nullptr)
        return false;

    for (const auto& candidate : portConfigs)
    {
        if (candidate.id != id)
            continue;

        auto applied = false;
        // Returns the processor's own verdict on the layout; an id not in portConfigs returns
        // false.
        runtime->callOnMessageThread ([&]
                                      { applied = processor->setBusesLayout (layoutOf (candidate.numChannels)); });
        return applied;
    }

    return false;
}

uint32_t ClapPlugin::latency() const
{
    // A negative latency is reported as 0.
    return processor != nullptr ? static_cast<uint32_t> (std::max (0, processor->getLatencySamples())) : 0u;
}

uint32_t ClapPlugin::tail() const noexcept
{
    if (processor == nullptr)
        return 0;

    // Seconds times the active rate: 2.5 s at 48000 Hz gives 120000 samples. While inactive the
    // rate is 0, so this gives 0.
    const auto samples = processor->getTailLengthSeconds() * activeSampleRate.load();
    constexpr auto endless = static_cast<double> (std::numeric_limits<int32_t>::max());

    if (std::isnan (samples) || samples <= 0.0)
        return 0;

    // Rounded up, and capped at the int32 maximum for very long or infinite tails.
    return samples >= endless ? static_cast<uint32_t> (endless) : static_cast<uint32_t> (std::ceil (samples));
}

//==============================================================================
bool ClapPlugin::saveState (const clap_ostream_t& stream)
{
    if (processor == nullptr)
        return false;

    juce::MemoryBlock block;
    runtime->callOnMessageThread ([&]
                                  { processor->getStateInformation (block); });

    // An empty state counts as a failed save.
    return block.getSize() > 0 && ClapStateStreams::writeAll (stream, block.getData(), block.getSize());
}

bool ClapPlugin::restoreState (const juce::MemoryBlock& block)
{
    // The host hears of restored values by a rescan, not as changes to record.
    const ClapParameterOutbox::ScopedHostChange fromHost (*outbox, ClapParameterOutbox::Side::state);
    const auto* data = block.getData();
    const auto size = static_cast<int> (block.getSize());

    // CLAP asks whether the state was loaded, which setStateInformation
    // cannot tell; our processor can.
    if (auto* vellamor = dynamic_cast<VellamorProcessor*> (processor.get()))
        return vellamor->restoreState (data, size);

    // setStateInformation gives no result, so other processors are assumed to have loaded.
    processor->setStateInformation (data, size);
    return true;
}

bool ClapPlugin::loadState (const clap_istream_t& stream)
{
    juce::MemoryBlock block;

    if (processor == nullptr || ! ClapStateStreams::readAll (stream, block))
        return false;

    auto restored = false;
    // Restore runs on the message thread; the rescan follows only after a successful restore.
    runtime->callOnMessageThread ([&]
                                  { restored = restoreState (block); });

    if (restored && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_VALUES);

    return restored;
}

//==============================================================================
bool ClapPlugin::createEditorHost()
{
    // A second editor is refused; a failed create leaves no editor host behind.
    if (editorHost != nullptr)
        return false;

    editorHost = std::make_unique<ClapEditorHost> (*processor, host, hostGui);

    if (editorHost->create())
        return true;

    editorHost.reset();
    return false;
}

bool ClapPlugin::guiCreate (const char* api, bool isFloating)
{
    // Unsupported window APIs and instances without a processor are refused before reaching the
    // message thread.
    if (! ClapEditorHost::isApiSupported (api, isFloating) || processor == nullptr)
        return false;

    auto created = false;
    runtime->callOnMessageThread ([&]
                                  { created = createEditorHost(); });
    return created;
}

void ClapPlugin::guiDestroy()
{
    // Without a runtime (init never ran) there is no editor to destroy.
    if (runtime != nullptr)
        runtime->callOnMessageThread ([this]
                                      { editorHost.reset(); });
}

void ClapPlugin::onFd (int fd)
{
    // These fd and timer callbacks matter only when the host drives JUCE's loop; otherwise they
    // are ignored.
    if (hostLoop != nullptr)
        hostLoop->onFd (fd);
}

void ClapPlugin::onTimer (clap_id timerId)
{
    if (hostLoop != nullptr)
        hostLoop->onTimer (timerId);
}
