#pragma once

#include "formats/clap/ClapApi.h"
#include "formats/clap/ClapJuceRuntime.h"

#include <vector>

/** One instance's share in running JUCE's loop from the host's own loop, when
    the runtime is host-driven: JUCE's file descriptors and a timer,
    registered with this instance's host, whose callbacks dispatch JUCE's
    events on the main thread.

    Every instance registers the whole set with its own host. A host that
    keys descriptors per process may refuse a second registration; the set is
    tried again whenever it changes or an instance leaves, so one registration
    always stands while any instance lives. A dispatch with nothing ready does
    nothing, so duplicate callbacks are harmless.

    Threads: everything on the main thread.
*/
class ClapHostEventLoop : private ClapJuceRuntime::FdListener
{
public:
    ClapHostEventLoop (const clap_host_t& host,
                       const clap_host_posix_fd_support_t& fdSupport,
                       const clap_host_timer_support_t& timerSupport,
                       ClapJuceRuntime& runtime);
    ~ClapHostEventLoop() override;

    void onFd (int fd);
    void onTimer (clap_id timerId);

private:
    void juceFdsChanged() override;

    const clap_host_t& host;
    const clap_host_posix_fd_support_t& fdSupport;
    const clap_host_timer_support_t& timerSupport;
    ClapJuceRuntime& runtime;

    std::vector<int> registeredFds;
    clap_id timerId = CLAP_INVALID_ID;

    JUCE_DECLARE_NON_COPYABLE (ClapHostEventLoop)
};
