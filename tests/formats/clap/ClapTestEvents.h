#pragma once

#include "formats/clap/ClapApi.h"

#include <vector>

/** Any event this host sends or receives, stored by value. */
union ClapTestEvent
{
    clap_event_header_t header;
    clap_event_param_value_t value;
    clap_event_param_gesture_t gesture;
    clap_event_note_t note;
};

ClapTestEvent makeParamValueEvent (uint32_t time, clap_id id, double value, void* cookie = nullptr);
ClapTestEvent makeNoteOnEvent (uint32_t time);

/** An input event list over a vector the test fills in time order. */
class ClapTestInputEvents
{
public:
    ClapTestInputEvents();
    explicit ClapTestInputEvents (std::vector<ClapTestEvent> eventsToSend);

    const clap_input_events_t* get() const noexcept { return &list; }

    std::vector<ClapTestEvent> events;

private:
    clap_input_events_t list;
};

/** An output event list that keeps a copy of what the plug-in pushes and can
    refuse pushes after a number of them, as a full host queue would. */
class ClapTestOutputEvents
{
public:
    ClapTestOutputEvents();

    const clap_output_events_t* get() const noexcept { return &list; }

    std::vector<ClapTestEvent> received;
    int acceptLimit = -1; // < 0: no limit

private:
    clap_output_events_t list;
};
