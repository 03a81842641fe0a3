#pragma once

#include "formats/clap/ClapApi.h"

#include <chrono>
#include <map>
#include <thread>
#include <utility>
#include <vector>

/** The host side of one plug-in instance: a clap_host_t whose extensions a
    test chooses, which records every request the plug-in makes, and which
    can run a small event loop (poll on the registered descriptors, fire the
    registered timers) on the main thread, as a host's GUI loop would.

    The thread that makes the host is its main thread; calls to the
    main-thread functions from any other thread are counted as violations.
*/
class ClapTestHost
{
public:
    struct Options
    {
        bool params = true;
        bool state = true;
        bool gui = true;
        bool eventLoop = false; // posix-fd-support and timer-support

        /** Descriptors keyed per process, as a host with one reactor for all
            plug-ins might: a descriptor that another host of this kind
            already holds is refused. */
        bool sharedReactor = false;
    };

    explicit ClapTestHost (Options options);
    ~ClapTestHost();

    const clap_host_t* get() const noexcept { return &host; }

    /** Where the loop's callbacks go. */
    void attach (const clap_plugin_t* plugin) noexcept { attached = plugin; }

    /** Runs the loop for this long: ready descriptors and due timers call the plug-in. */
    void pumpFor (std::chrono::milliseconds duration);

    //==============================================================================
    std::map<int, clap_posix_fd_flags_t> descriptors;
    std::map<clap_id, uint32_t> timers; // id -> period in ms

    int descriptorCallbacks = 0; // on_fd calls made by pumpFor()
    int flushRequests = 0;
    int restartRequests = 0;
    std::vector<clap_param_rescan_flags> paramRescans;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    bool acceptResize = true; // the answer to resize requests
    int mainThreadViolations = 0;

private:
    const void* extension (const char* id) const;
    void checkMainThread();

    static ClapTestHost& from (const clap_host_t* host) { return *static_cast<ClapTestHost*> (host->host_data); }

    Options options;
    clap_host_t host;
    const clap_plugin_t* attached = nullptr;
    std::thread::id mainThread = std::this_thread::get_id();
    std::map<clap_id, std::chrono::steady_clock::time_point> timerDue;
    clap_id nextTimerId = 7;

    static const clap_host_params_t paramsExtension;
    static const clap_host_state_t stateExtension;
    static const clap_host_gui_t guiExtension;
    static const clap_host_posix_fd_support_t fdExtension;
    static const clap_host_timer_support_t timerExtension;
};
