#pragma once

#include "formats/clap/ClapApi.h"
#include "formats/clap/ClapParameters.h"

#include <array>
#include <atomic>
#include <functional>
#include <thread>

/** Carries the processor's own parameter changes (the editor's gestures) to
    the host as output events, in the order they happened: gesture begin,
    values, gesture end.

    The processor's listeners push small messages into a lock-free FIFO and
    ask the host for a flush; process() or flush() drains them into the
    host's output event list. While a thread applies host values or a saved
    state, that thread's own parameter callbacks are not sent back: the host
    already knows those values.

    Threads: the parameter callbacks arrive on JUCE's message thread (a spin
    lock guards the push, in case another thread ever calls); drainTo() runs on
    the audio thread, or on the main thread while inactive, never both at once,
    and takes no lock and allocates nothing.
*/
class ClapParameterOutbox : private juce::AudioProcessorParameter::Listener
{
public:
    ClapParameterOutbox (juce::AudioProcessor& processor,
                         const ClapParameters& parameters,
                         std::function<void()> requestFlush);
    ~ClapParameterOutbox() override;

    /** Moves every waiting change into the host's list, oldest first. What the
        host refuses stays for the next call. */
    void drainTo (const clap_output_events_t* out) noexcept;

    //==============================================================================
    /** Which of the two host-facing sides a thread applies changes for. */
    enum class Side
    {
        events, // process() and flush(): never at the same time
        state   // state load
    };

    /** While alive, parameter changes made on this thread are the host's own. */
    class ScopedHostChange
    {
    public:
        ScopedHostChange (ClapParameterOutbox& outbox, Side side) noexcept;
        ~ScopedHostChange();

    private:
        std::atomic<std::thread::id>& slot;
        JUCE_DECLARE_NON_COPYABLE (ScopedHostChange)
    };

private:
    enum class Kind : uint8_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    struct Message
    {
        Kind kind = Kind::value;
        int parameterIndex = 0;
        float normalised = 0.0f;
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    bool isHostChangeOnThisThread() const noexcept;
    void push (const Message& message);
    bool send (const Message& message, const clap_output_events_t& out) const noexcept;

    static constexpr int capacity = 1024;

    juce::AudioProcessor& processor;
    const ClapParameters& parameters;
    std::function<void()> requestFlush;

    juce::AbstractFifo fifo { capacity };
    std::array<Message, capacity> messages;
    juce::SpinLock pushLock;

    std::atomic<std::thread::id> hostChangeThreads[2];
    static_assert (std::atomic<std::thread::id>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE (ClapParameterOutbox)
};
