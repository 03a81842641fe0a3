/*
 * Starts JUCE once for all instances and keeps it alive while anyone holds the shared pointer from
 * acquire(). In hostDriven mode, JUCE is initialised on the calling thread and FdWatcher forwards
 * JUCE's descriptor changes to the FdListeners. In ownThread mode, OwnMessageThread initialises
 * JUCE on a new thread and runs the loop there. callOnMessageThread works in either mode, while
 * dispatchFd and dispatchAllFds run JUCE's descriptor callbacks on the caller's thread.
 */
#include "formats/clap/ClapJuceRuntime.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

//==============================================================================
/** A thread that starts JUCE, so that it becomes JUCE's message thread, and
    runs the message loop until the runtime ends. */
class ClapJuceRuntime::OwnMessageThread
{
public:
    OwnMessageThread()
    {
        thread = std::thread ([this]
                              { run(); });

        std::unique_lock<std::mutex> lock (mutex);
        // Blocks until run() has initialised JUCE, so the message manager exists before anything
        // is handed to that thread.
        startedCondition.wait (lock, [this]
                               { return started; });
    }

    ~OwnMessageThread()
    {
        // Ends runDispatchLoop; join then waits for run() to return, and JUCE shuts down on that
        // thread as its initialiser goes out of scope.
        juce::MessageManager::getInstance()->stopDispatchLoop();
        thread.join();
    }

private:
    void run()
    {
        // Initialising here makes this thread JUCE's message thread.
        juce::ScopedJuceInitialiser_GUI juceOnThisThread;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            started = true;
        }
        startedCondition.notify_one();

        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    std::mutex mutex;
    std::condition_variable startedCondition;
    bool started = false;
    std::thread thread;
};

//==============================================================================
/** Hears JUCE add or remove file descriptors. JUCE registers them on its
    message thread, which is the main thread when the host drives the loop. */
class ClapJuceRuntime::FdWatcher : private juce::LinuxEventLoopInternal::Listener
{
public:
    explicit FdWatcher (ClapJuceRuntime& ownerToNotify)
        : owner (ownerToNotify)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
    }

    ~FdWatcher() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
    }

private:
    void fdCallbacksChanged() override
    {
        // Changes reported from any other thread are not passed on.
        if (juce::MessageManager::existsAndIsCurrentThread())
            owner.notifyFdListeners();
    }

    ClapJuceRuntime& owner;
};

//==============================================================================
namespace
{
std::weak_ptr<ClapJuceRuntime>& currentRuntime()
{
    // Held weakly, so the runtime dies with its last holder and the next acquire() starts a new
    // one, possibly in the other mode.
    static std::weak_ptr<ClapJuceRuntime> runtime;
    return runtime;
}
} // namespace

std::shared_ptr<ClapJuceRuntime> ClapJuceRuntime::acquire (bool hostCanDriveLoop)
{
    if (auto running = currentRuntime().lock())
        return running;

    // If a message manager already exists in the process, hostDriven is chosen whatever the host
    // offers.
    const auto juceAlreadyRuns = juce::MessageManager::getInstanceWithoutCreating() != nullptr;
    std::shared_ptr<ClapJuceRuntime> runtime (new ClapJuceRuntime (hostCanDriveLoop || juceAlreadyRuns ? Mode::hostDriven
                                                                                                       : Mode::ownThread));
    currentRuntime() = runtime;
    return runtime;
}

ClapJuceRuntime::ClapJuceRuntime (Mode modeToUse)
    : mode (modeToUse)
{
    if (mode == Mode::hostDriven)
    {
        // Initialises JUCE on the calling thread, which acquire's contract makes the CLAP main
        // thread.
        hostThreadJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        fdWatcher = std::make_unique<FdWatcher> (*this);
    }
    else
    {
        ownThread = std::make_unique<OwnMessageThread>();
    }
}

ClapJuceRuntime::~ClapJuceRuntime()
{
    jassert (fdListeners.empty());
    // The watcher deregisters while JUCE still runs; JUCE shuts down after it.
    fdWatcher.reset();
    hostThreadJuce.reset();
    ownThread.reset();
}

void ClapJuceRuntime::callOnMessageThread (const std::function<void()>& fn) const
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        fn();
        return;
    }

    // callFunctionOnMessageThread waits until the lambda has run fn on the message thread, so fn
    // outlives the call; the const_cast only lets it pass through the void* argument.
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* function) -> void*
        {
            (*static_cast<const std::function<void()>*> (function))();
            return nullptr;
        },
        const_cast<std::function<void()>*> (&fn));
}

//==============================================================================
void ClapJuceRuntime::addFdListener (FdListener& listener)
{
    fdListeners.push_back (&listener);
}

void ClapJuceRuntime::removeFdListener (FdListener& listener)
{
    fdListeners.erase (std::remove (fdListeners.begin(), fdListeners.end(), &listener), fdListeners.end());

    // A host may have refused a descriptor that the leaving instance's host
    // carried; the others try again, so JUCE's events keep flowing.
    notifyFdListeners();
}

void ClapJuceRuntime::notifyFdListeners()
{
    // Iterates a copy, so a listener added or removed during these calls doesn't disturb the loop.
    const auto listeners = fdListeners;

    for (auto* listener : listeners)
        listener->juceFdsChanged();
}

std::vector<int> ClapJuceRuntime::getJuceFds() const
{
    return juce::LinuxEventLoopInternal::getRegisteredFds();
}

void ClapJuceRuntime::dispatchFd (int fd) const
{
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapJuceRuntime::dispatchAllFds() const
{
    // Called from ClapHostEventLoop's timer, this visits every descriptor JUCE currently has.
    for (const auto fd : getJuceFds())
        dispatchFd (fd);
}
