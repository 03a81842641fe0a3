/*
 * Collects parameter changes made on the plug-in's side and hands them to the host as CLAP events.
 * Every processor parameter reports its value and gesture changes here. Those not caused by the
 * host on the current thread are queued in a fixed-size FIFO, and requestFlush asks the host to
 * drain it. drainTo sends the queued messages in order and stops at the first one the host's queue
 * refuses, leaving it queued. ScopedHostChange records the thread applying host changes, so the
 * listener callbacks those changes cause are not echoed back.
 */
#include "formats/clap/ClapParameterOutbox.h"

ClapParameterOutbox::ClapParameterOutbox (juce::AudioProcessor& processorToWatch,
                                          const ClapParameters& parametersToName,
                                          std::function<void()> requestFlushFromHost)
    : processor (processorToWatch)
    , parameters (parametersToName)
    , requestFlush (std::move (requestFlushFromHost))
{
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
}

ClapParameterOutbox::~ClapParameterOutbox()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

//==============================================================================
ClapParameterOutbox::ScopedHostChange::ScopedHostChange (ClapParameterOutbox& outbox, Side side) noexcept
    : slot (outbox.hostChangeThreads[side == Side::events ? 0 : 1])
{
    // Slot 0 serves the events side and slot 1 the other.
    slot.store (std::this_thread::get_id());
}

ClapParameterOutbox::ScopedHostChange::~ScopedHostChange()
{
    slot.store (std::thread::id());
}

bool ClapParameterOutbox::isHostChangeOnThisThread() const noexcept
{
    const auto self = std::this_thread::get_id();
    // Both slots are checked, so a host change arriving on either path is recognised.
    return hostChangeThreads[0].load() == self || hostChangeThreads[1].load() == self;
}

//==============================================================================
void ClapParameterOutbox::parameterValueChanged (int parameterIndex, float newValue)
{
    if (! isHostChangeOnThisThread())
        push ({ Kind::value, parameterIndex, newValue });
}

void ClapParameterOutbox::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! isHostChangeOnThisThread())
        push ({ gestureIsStarting ? Kind::gestureBegin : Kind::gestureEnd, parameterIndex, 0.0f });
}

void ClapParameterOutbox::push (const Message& message)
{
    {
        // The lock lets only one writer at a time into the FIFO, because parameter callbacks may
        // come from several threads.
        const juce::SpinLock::ScopedLockType lock (pushLock);
        const auto scope = fifo.write (1);

        // A host that never drains loses the newest changes, never the order.
        if (scope.blockSize1 + scope.blockSize2 == 0)
            return;

        // A one-item write lies wholly in the first block, so only startIndex1 is used.
        messages[static_cast<size_t> (scope.startIndex1)] = message;
    }

    // Called after the lock is released, so the host callback never runs under the spin lock.
    if (requestFlush != nullptr)
        requestFlush();
}

//==============================================================================
void ClapParameterOutbox::drainTo (const clap_output_events_t* out) noexcept
{
    // Without a queue or try_push, every message stays queued.
    if (out == nullptr || out->try_push == nullptr)
        return;

    while (fifo.getNumReady() > 0)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (1, start1, size1, start2, size2);

        // When the host refuses, the message isn't released, so it goes first on the next drain
        // and the order holds.
        if (size1 == 0 || ! send (messages[static_cast<size_t> (start1)], *out))
            return;

        // Released only after the host accepted it or send chose to drop it.
        fifo.finishedRead (1);
    }
}

bool ClapParameterOutbox::send (const Message& message, const clap_output_events_t& out) const noexcept
{
    const auto id = parameters.idOfIndex (message.parameterIndex);

    // Returning true lets drainTo release the message as if it had been sent.
    if (id == CLAP_INVALID_ID)
        return true; // nothing a host could use; drop it

    if (message.kind == Kind::value)
    {
        clap_event_param_value_t event {};
        // The header gives the event's size, time 0, the core event space, the type and no flags.
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        event.param_id = id;
        // The cookie is the parameter object itself, looked up by the same index.
        event.cookie = processor.getParameters()[message.parameterIndex];
        // -1 in note, port, channel and key makes the value apply globally, not to one note.
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        // The queued value is normalised; the host gets the plain value that parameters maps it
        // to.
        event.value = parameters.plainValueOfIndex (message.parameterIndex, message.normalised);
        return out.try_push (&out, &event.header);
    }

    clap_event_param_gesture_t event {};
    const auto type = message.kind == Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
    // Gesture events carry only the id; the kind picks begin or end.
    event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, static_cast<uint16_t> (type), 0 };
    event.param_id = id;
    return out.try_push (&out, &event.header);
}
