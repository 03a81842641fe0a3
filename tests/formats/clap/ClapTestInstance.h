#pragma once

#include "tests/formats/clap/ClapTestEvents.h"
#include "tests/formats/clap/ClapTestHost.h"

#include <cstdint>
#include <vector>

/** Audio as the tests hold it: one vector of samples per channel. */
using ClapTestAudio = std::vector<std::vector<float>>;

/** One instance of the built plug-in, made through the loaded binary's
    factory with a host of its own, and driven as a host drives it. The test
    thread is both the main thread and the audio thread, which CLAP allows as
    long as the calls do not overlap.
*/
class ClapTestInstance
{
public:
    explicit ClapTestInstance (ClapTestHost::Options options = {});
    ~ClapTestInstance();

    bool isValid() const noexcept { return plugin != nullptr; }

    /** Deactivates and destroys the plug-in now; the host stays for inspection. */
    void destroy();

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    //==============================================================================
    /** activate() and start_processing(). */
    bool activate (double sampleRate, uint32_t maxFrames);

    /** stop_processing() and deactivate(). */
    void deactivate();

    /** One process() call with separate input and output buffers. */
    clap_process_status process (const ClapTestAudio& input,
                                 ClapTestAudio& output,
                                 const ClapTestInputEvents* events = nullptr,
                                 ClapTestOutputEvents* outEvents = nullptr);

    /** One process() call with the output buffers also given as the input. */
    clap_process_status processInPlace (ClapTestAudio& audio, const ClapTestInputEvents* events = nullptr);

    /** A tilt value that reaches the plug-in at an absolute sample position. */
    struct TiltChange
    {
        uint64_t position;
        double value;
    };

    /** Runs the input through in blocks of the given sizes (used in turn);
        each change goes to the block that holds its position. */
    ClapTestAudio run (const ClapTestAudio& input,
                       const std::vector<uint32_t>& blockSizes,
                       const std::vector<TiltChange>& changes = {});

    //==============================================================================
    void flush (const ClapTestInputEvents& events, ClapTestOutputEvents* outEvents = nullptr);

    std::vector<uint8_t> saveState();
    bool loadState (const std::vector<uint8_t>& bytes);

    /** The id the plug-in gives its parameter named Tilt, found through params. */
    clap_id tiltId() const;
    double tilt() const;
    void setTiltByFlush (double value);

    const clap_plugin_t* plugin = nullptr;
    ClapTestHost host;

private:
    bool active = false;
    int64_t steadyTime = 0;
};
