/*
 * Builds CLAP events for the tests and wraps them in the list interfaces a plug-in reads from and
 * writes to. Events are held in ClapTestEvent, which the code treats as a union of event structs
 * that share a header. Each list keeps ctx pointing at its wrapper object, and its callbacks cast
 * ctx back to reach that object's storage. The input list is therefore valid only while its
 * wrapper lives at the same address. The output list records copies of what the plug-in pushes, so
 * a test can inspect received afterwards.
 */
#include "tests/formats/clap/ClapTestEvents.h"

#include <cstring>

ClapTestEvent makeParamValueEvent (uint32_t time, clap_id id, double value, void* cookie)
{
    ClapTestEvent event {};
    // The size is the full value-event size; tests shrink it afterwards to build events that are
    // too short. The final flags field is 0.
    event.value.header = { sizeof (clap_event_param_value_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.value.param_id = id;
    event.value.cookie = cookie;
    // In CLAP, -1 means any note, port, channel or key, so the value applies to the parameter as a
    // whole.
    event.value.note_id = -1;
    event.value.port_index = -1;
    event.value.channel = -1;
    event.value.key = -1;
    event.value.value = value;
    return event;
}

ClapTestEvent makeNoteOnEvent (uint32_t time)
{
    ClapTestEvent event {};
    event.note.header = { sizeof (clap_event_note_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0 };
    event.note.note_id = -1;
    // Key 60 at full velocity, with no note id.
    event.note.key = 60;
    event.note.velocity = 1.0;
    return event;
}

//==============================================================================
ClapTestInputEvents::ClapTestInputEvents()
    : ClapTestInputEvents (std::vector<ClapTestEvent> {})
{
}

ClapTestInputEvents::ClapTestInputEvents (std::vector<ClapTestEvent> eventsToSend)
    : events (std::move (eventsToSend))
{
    list.ctx = this;
    // These are captureless lambdas, so they convert to the plain function pointers the CLAP
    // struct holds; the ctx pointer set above supplies the object.
    list.size = [] (const clap_input_events_t* l)
    { return static_cast<uint32_t> (static_cast<const ClapTestInputEvents*> (l->ctx)->events.size()); };
    list.get = [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
    {
        const auto& all = static_cast<const ClapTestInputEvents*> (l->ctx)->events;
        // An index past the end gives null instead of reading out of bounds.
        return index < all.size() ? &all[index].header : nullptr;
    };
}

ClapTestOutputEvents::ClapTestOutputEvents()
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event)
    {
        auto& self = *static_cast<ClapTestOutputEvents*> (l->ctx);

        // Refuses a null event, an event larger than ClapTestEvent, or any push once received
        // already holds acceptLimit events. A negative limit means no limit; with acceptLimit 2,
        // the third push returns false.
        if (event == nullptr || event->size > sizeof (ClapTestEvent) || (self.acceptLimit >= 0 && static_cast<int> (self.received.size()) >= self.acceptLimit))
            return false;

        ClapTestEvent copy {};
        // Copies only the bytes the header declares; the rest of copy stays zeroed.
        std::memcpy (&copy, event, event->size);
        self.received.push_back (copy);
        return true;
    };
}
