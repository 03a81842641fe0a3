/*
 * Keeps this instance's host registrations in step with the descriptors JUCE watches, and turns
 * the host's fd and timer callbacks into JUCE dispatches. The constructor asks for a 16 ms timer,
 * subscribes to the runtime's change notices and registers the current set. Each later notice
 * compares registeredFds with JUCE's set again. The destructor drops its registrations before
 * unsubscribing, so the runtime's final notice lets the other instances claim them.
 */
#include "formats/clap/ClapHostEventLoop.h"

#include <algorithm>

namespace
{
// Catches X events that Xlib has read ahead into its own queue, where they
// no longer make the connection's descriptor readable.
constexpr uint32_t timerPeriodMs = 16;
} // namespace

ClapHostEventLoop::ClapHostEventLoop (const clap_host_t& hostToUse,
                                      const clap_host_posix_fd_support_t& fdSupportToUse,
                                      const clap_host_timer_support_t& timerSupportToUse,
                                      ClapJuceRuntime& runtimeToDrive)
    : host (hostToUse)
    , fdSupport (fdSupportToUse)
    , timerSupport (timerSupportToUse)
    , runtime (runtimeToDrive)
{
    // A host without timers, or one that refuses, leaves timerId invalid, so onTimer ignores every
    // id.
    if (timerSupport.register_timer == nullptr || ! timerSupport.register_timer (&host, timerPeriodMs, &timerId))
        timerId = CLAP_INVALID_ID;

    runtime.addFdListener (*this);
    juceFdsChanged();
}

ClapHostEventLoop::~ClapHostEventLoop()
{
    if (fdSupport.unregister_fd != nullptr)
        for (const auto fd : registeredFds)
            fdSupport.unregister_fd (&host, fd);

    if (timerId != CLAP_INVALID_ID && timerSupport.unregister_timer != nullptr)
        timerSupport.unregister_timer (&host, timerId);

    // Only now, with our host's hold released, can the others take the descriptors over.
    runtime.removeFdListener (*this);
}

void ClapHostEventLoop::juceFdsChanged()
{
    const auto wanted = runtime.getJuceFds();

    for (auto it = registeredFds.begin(); it != registeredFds.end();)
    {
        if (std::find (wanted.begin(), wanted.end(), *it) != wanted.end())
        {
            ++it;
            continue;
        }

        if (fdSupport.unregister_fd != nullptr)
            fdSupport.unregister_fd (&host, *it);

        // Removed from the list whether or not the host could be told.
        it = registeredFds.erase (it);
    }

    for (const auto fd : wanted)
    {
        if (std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end())
            continue;

        // A descriptor the host refuses stays out of registeredFds, so the next change notice
        // tries it again.
        if (fdSupport.register_fd != nullptr && fdSupport.register_fd (&host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
            registeredFds.push_back (fd);
    }
}

void ClapHostEventLoop::onFd (int fd)
{
    // Descriptors this instance didn't register are ignored.
    if (std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end())
        runtime.dispatchFd (fd);
}

void ClapHostEventLoop::onTimer (clap_id id)
{
    if (id == timerId)
        runtime.dispatchAllFds();
}
