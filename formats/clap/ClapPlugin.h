#pragma once

#include "formats/clap/ClapApi.h"
#include "formats/clap/ClapAudioPath.h"
#include "formats/clap/ClapEditorHost.h"
#include "formats/clap/ClapHostEventLoop.h"
#include "formats/clap/ClapJuceRuntime.h"
#include "formats/clap/ClapParameterOutbox.h"
#include "formats/clap/ClapParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

/** One plug-in instance as a CLAP host sees it, driving a processor made by
    createPluginFilter through the juce::AudioProcessor interface, as the LV2
    and VST3 clients do; only to answer whether a state was loaded does it
    ask our processor itself.

    Threads, as CLAP names them:
    - main thread: init, destroy, activate, deactivate, the ports, params,
      state and gui queries, the fd and timer callbacks;
    - audio thread: start/stop processing, reset, process, and flush while
      active; no lock and no allocation in code of ours there.
    The processor is made, destroyed, saved, restored and shown on JUCE's
    message thread (ClapJuceRuntime), which is the main thread when the host
    drives JUCE's loop.
*/
class ClapPlugin
{
public:
    /** Makes the instance only; the host may not be called before init(). */
    explicit ClapPlugin (const clap_host_t& host);

    const clap_plugin_t* getClapPlugin() const noexcept { return &plugin; }
    static ClapPlugin* from (const clap_plugin_t* plugin) noexcept;

    /** The processor this instance drives: for programs that run the client in-process. */
    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }

    //==============================================================================
    bool init();
    void destroy();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing() noexcept;
    void stopProcessing() noexcept;
    void reset() noexcept;
    clap_process_status process (const clap_process_t& process) noexcept;
    const void* getExtension (const char* id) const noexcept;

    //==============================================================================
    uint32_t audioPortCount (bool isInput) const;
    bool audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t portConfigCount() const noexcept;
    bool portConfig (uint32_t index, clap_audio_ports_config_t& config) const;
    bool selectPortConfig (clap_id id);

    uint32_t latency() const;
    uint32_t tail() const noexcept;

    const ClapParameters* getParameters() const noexcept { return parameters.get(); }
    void flush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept;

    bool saveState (const clap_ostream_t& stream);
    bool loadState (const clap_istream_t& stream);

    bool guiCreate (const char* api, bool isFloating);
    void guiDestroy();

    /** Runs fn with the editor host on JUCE's message thread; false when there is no editor. */
    template <typename Function>
    bool withEditorHost (Function&& fn)
    {
        auto result = false;

        if (runtime != nullptr)
            runtime->callOnMessageThread ([&]
                                          { result = editorHost != nullptr && fn (*editorHost); });

        return result;
    }

    void onFd (int fd);
    void onTimer (clap_id timerId);

private:
    struct PortConfig
    {
        clap_id id;
        const char* name;
        int numChannels;
    };

    template <typename Extension>
    const Extension* hostExtension (const char* id) const
    {
        return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
    }

    // On JUCE's message thread:
    void createProcessor();
    void releaseProcessor();
    bool restoreState (const juce::MemoryBlock& block);
    bool createEditorHost();

    void applyEvent (const clap_event_header_t& header) noexcept;
    void requestFlush() const;

    const clap_host_t& host;
    clap_plugin_t plugin;

    const clap_host_params_t* hostParams = nullptr;
    const clap_host_gui_t* hostGui = nullptr;

    std::shared_ptr<ClapJuceRuntime> runtime;
    std::unique_ptr<ClapHostEventLoop> hostLoop;

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ClapParameters> parameters;
    std::unique_ptr<ClapParameterOutbox> outbox;
    std::unique_ptr<ClapEditorHost> editorHost;
    std::vector<PortConfig> portConfigs;

    ClapAudioPath audioPath;
    bool active = false;
    std::atomic<double> activeSampleRate { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (ClapPlugin)
};
