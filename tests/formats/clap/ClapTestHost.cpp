/*
 * The host side of one plug-in instance for the CLAP tests. It offers the extension tables that
 * the options turn on and records in public fields every request a plug-in makes through them. The
 * descriptors and timers a plug-in registers here are what pumpFor() polls and fires on the
 * plug-in that was attached. Every entry point recovers the owning object through host_data, which
 * the constructor points at this instance.
 */
#include "tests/formats/clap/ClapTestHost.h"

#include <poll.h>

#include <cstring>
#include <set>

namespace
{
// A function-local static, so every host built with sharedReactor consults one process-wide set of
// descriptors and refuses a descriptor that another such host already holds.
std::set<int>& reactorDescriptors()
{
    static std::set<int> descriptors;
    return descriptors;
}
} // namespace

//==============================================================================
const clap_host_params_t ClapTestHost::paramsExtension {
    [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        // Flags are recorded in call order, so a test can check both how many rescans happened and
        // what kind each was.
        from (h).checkMainThread();
        from (h).paramRescans.push_back (flags);
    },
    [] (const clap_host_t* h, clap_id, clap_param_clear_flags)
    { from (h).checkMainThread(); },
    [] (const clap_host_t* h)
    { ++from (h).flushRequests; } // [thread-safe]
};

// The state callback only checks the thread; a call from any other thread raises
// mainThreadViolations.
const clap_host_state_t ClapTestHost::stateExtension {
    [] (const clap_host_t* h)
    { from (h).checkMainThread(); }
};

const clap_host_gui_t ClapTestHost::guiExtension {
    [] (const clap_host_t*) {},
    [] (const clap_host_t* h, uint32_t width, uint32_t height)
    {
        // Each requested size is recorded even when acceptResize is false, so a refused request
        // still shows up in resizeRequests.
        from (h).resizeRequests.emplace_back (width, height);
        return from (h).acceptResize;
    },
    [] (const clap_host_t*)
    { return false; },
    [] (const clap_host_t*)
    { return false; },
    [] (const clap_host_t*, bool) {}
};

const clap_host_posix_fd_support_t ClapTestHost::fdExtension {
    [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = from (h);
        self.checkMainThread();

        // A second registration of a descriptor this host already holds is refused before the
        // shared set is touched, so the other host's claim on it is left alone.
        if (self.descriptors.count (fd) != 0)
            return false;

        // With sharedReactor, insert() returning false means another host holds the descriptor, so
        // the registration fails and this host's map stays unchanged.
        if (self.options.sharedReactor && ! reactorDescriptors().insert (fd).second)
            return false;

        self.descriptors[fd] = flags;
        return true;
    },
    [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = from (h);
        self.checkMainThread();
        const auto it = self.descriptors.find (fd);

        if (it == self.descriptors.end())
            return false;

        it->second = flags;
        return true;
    },
    [] (const clap_host_t* h, int fd)
    {
        auto& self = from (h);
        self.checkMainThread();

        // An unknown descriptor returns false and leaves the shared set untouched.
        if (self.descriptors.erase (fd) == 0)
            return false;

        if (self.options.sharedReactor)
            reactorDescriptors().erase (fd);

        return true;
    }
};

const clap_host_timer_support_t ClapTestHost::timerExtension {
    [] (const clap_host_t* h, uint32_t periodMs, clap_id* id)
    {
        auto& self = from (h);
        self.checkMainThread();

        // A null id pointer is refused without using up an id.
        if (id == nullptr)
            return false;

        *id = self.nextTimerId++;
        self.timers[*id] = periodMs;
        // The first firing is due one period after registration; for example, a 10 ms timer
        // registered at time t is first due at t + 10 ms.
        self.timerDue[*id] = std::chrono::steady_clock::now() + std::chrono::milliseconds (periodMs);
        return true;
    },
    [] (const clap_host_t* h, clap_id id)
    {
        auto& self = from (h);
        self.checkMainThread();
        // The due time and the period are erased together, and the result reports whether the id
        // was registered.
        self.timerDue.erase (id);
        return self.timers.erase (id) != 0;
    }
};

//==============================================================================
ClapTestHost::ClapTestHost (Options optionsToUse)
    : options (optionsToUse)
{
    // The host data lets each captureless lambda get back to this object through from().
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "Vellamor CLAP test host";
    host.vendor = "Tamsel Audio tests";
    host.url = "";
    host.version = "1";
    host.get_extension = [] (const clap_host_t* h, const char* id)
    { return from (h).extension (id); };
    host.request_restart = [] (const clap_host_t* h)
    { ++from (h).restartRequests; };
    host.request_process = [] (const clap_host_t*) {};
    host.request_callback = [] (const clap_host_t*) {};
}

// This host's descriptors are released from the shared set, so a later host can register the same
// numbers again.
ClapTestHost::~ClapTestHost()
{
    if (options.sharedReactor)
        for (const auto& descriptor : descriptors)
            reactorDescriptors().erase (descriptor.first);
}

const void* ClapTestHost::extension (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // The table is built on each call because whether an entry is offered depends on the options;
    // posix-fd-support and timer-support are offered together under eventLoop.
    const struct
    {
        const char* id;
        bool offered;
        const void* table;
    } offers[] = {
        { CLAP_EXT_PARAMS, options.params, &paramsExtension },
        { CLAP_EXT_STATE, options.state, &stateExtension },
        { CLAP_EXT_GUI, options.gui, &guiExtension },
        { CLAP_EXT_POSIX_FD_SUPPORT, options.eventLoop, &fdExtension },
        { CLAP_EXT_TIMER_SUPPORT, options.eventLoop, &timerExtension },
    };

    // A null id returns earlier, so strcmp never sees a null pointer; ids that are not offered, or
    // are unknown, give nullptr.
    for (const auto& offer : offers)
        if (offer.offered && std::strcmp (offer.id, id) == 0)
            return offer.table;

    return nullptr;
}

void ClapTestHost::checkMainThread()
{
    if (std::this_thread::get_id() != mainThread)
        ++mainThreadViolations;
}

//==============================================================================
void ClapTestHost::pumpFor (std::chrono::milliseconds duration)
{
    // The plug-in's fd and timer extensions are looked up once per call; with no attached plug-in
    // both stay null, and the loop then just waits and calls nothing.
    const auto end = std::chrono::steady_clock::now() + duration;
    const auto* fdSupport = attached != nullptr ? static_cast<const clap_plugin_posix_fd_support_t*> (attached->get_extension (attached, CLAP_EXT_POSIX_FD_SUPPORT)) : nullptr;
    const auto* timerSupport = attached != nullptr ? static_cast<const clap_plugin_timer_support_t*> (attached->get_extension (attached, CLAP_EXT_TIMER_SUPPORT)) : nullptr;

    while (std::chrono::steady_clock::now() < end)
    {
        // The poll set is rebuilt on every pass, because an on_fd or on_timer callback may
        // register or unregister descriptors.
        std::vector<pollfd> watched;
        for (const auto& descriptor : descriptors)
            watched.push_back ({ descriptor.first, POLLIN, 0 });

        // The 5 ms timeout also paces the loop when no descriptors are registered, so timers are
        // checked about every 5 ms.
        poll (watched.data(), static_cast<nfds_t> (watched.size()), 5);

        for (const auto& w : watched)
        {
            if (w.revents == 0 || fdSupport == nullptr)
                continue;

            ++descriptorCallbacks;
            // Readiness with POLLIN reports a read; any other readiness, such as an error or
            // hang-up, reports an error.
            fdSupport->on_fd (attached, w.fd, (w.revents & POLLIN) != 0 ? CLAP_POSIX_FD_READ : CLAP_POSIX_FD_ERROR);
        }

        const auto now = std::chrono::steady_clock::now();
        const auto due = timerDue; // the plug-in may change the timers from its callback

        for (const auto& [id, when] : due)
        {
            // Timers unregistered earlier in this pass are skipped by the timers check; timers
            // registered during the pass are not in the copy and wait for the next pass.
            if (now < when || timerSupport == nullptr || timers.count (id) == 0)
                continue;

            // The next due time is set from now rather than from the old due time, so a 10 ms
            // timer fired 3 ms late next falls due 10 ms after that late firing.
            timerDue[id] = now + std::chrono::milliseconds (timers[id]);
            timerSupport->on_timer (attached, id);
        }
    }
}
