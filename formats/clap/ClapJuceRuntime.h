#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

/** JUCE's runtime (message manager and message loop) for every instance in
    the process. JUCE has one message thread per process, so the instances
    share it; the first instance picks how the loop runs, and the choice holds
    until the last instance is gone and JUCE is shut down.

    - hostDriven: the host offers posix-fd-support and timer-support. JUCE
      lives on the CLAP main thread, each instance registers JUCE's file
      descriptors and a timer with its own host (ClapHostEventLoop), and the
      host's callbacks dispatch JUCE's events. This keeps the editor, its
      timers and the host's GUI on one thread, as hosts expect.
    - ownThread: otherwise a thread of our own starts JUCE and runs its loop.
      Main-thread calls that touch components or the processor's
      message-thread state are handed to that thread and waited for.

    If JUCE already runs in this image (a JUCE program that links the client
    in-process), its message thread is used as it is, like hostDriven.
*/
class ClapJuceRuntime
{
public:
    enum class Mode
    {
        hostDriven,
        ownThread
    };

    /** [main-thread] The shared runtime, started when none runs. */
    static std::shared_ptr<ClapJuceRuntime> acquire (bool hostCanDriveLoop);

    ~ClapJuceRuntime();

    Mode getMode() const noexcept { return mode; }

    /** Runs fn on JUCE's message thread and waits for it; inline when already there. */
    void callOnMessageThread (const std::function<void()>& fn) const;

    //==============================================================================
    // hostDriven only; [main-thread]

    struct FdListener
    {
        virtual ~FdListener() = default;

        /** JUCE added or removed a file descriptor, or another instance left. */
        virtual void juceFdsChanged() = 0;
    };

    void addFdListener (FdListener& listener);
    void removeFdListener (FdListener& listener);

    std::vector<int> getJuceFds() const;

    /** Lets JUCE handle whatever is ready on fd. Never blocks. */
    void dispatchFd (int fd) const;

    /** Lets JUCE handle everything ready on any of its descriptors, including
        X events that Xlib has already read into its own queue. */
    void dispatchAllFds() const;

private:
    ClapJuceRuntime (Mode modeToUse);

    class OwnMessageThread;
    class FdWatcher;

    void notifyFdListeners();

    const Mode mode;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> hostThreadJuce;
    std::unique_ptr<OwnMessageThread> ownThread;
    std::unique_ptr<FdWatcher> fdWatcher;
    std::vector<FdListener*> fdListeners;

    JUCE_DECLARE_NON_COPYABLE (ClapJuceRuntime)
};
