// The extension tables a host asks for by id, each entry forwarding to the
// instance. The tables are constant, so get_extension is safe on any thread.

#include "formats/clap/ClapPlugin.h"

#include <cstring>

namespace
{
// Every table entry reaches the instance through here; the result of ClapPlugin::from is
// dereferenced as it stands, with no null check.
ClapPlugin& self (const clap_plugin_t* plugin) noexcept
{
    return *ClapPlugin::from (plugin);
}

//==============================================================================
const clap_plugin_audio_ports_t audioPorts {
    [] (const clap_plugin_t* p, bool isInput)
    { return self (p).audioPortCount (isInput); },
    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    { return info != nullptr && self (p).audioPortInfo (index, isInput, *info); }
};

// The out-pointer check comes first, so a null config gives false without reaching the instance;
// ids passed to selectPortConfig go through unchecked.
const clap_plugin_audio_ports_config_t audioPortsConfig {
    [] (const clap_plugin_t* p)
    { return self (p).portConfigCount(); },
    [] (const clap_plugin_t* p, uint32_t index, clap_audio_ports_config_t* config)
    { return config != nullptr && self (p).portConfig (index, *config); },
    [] (const clap_plugin_t* p, clap_id id)
    { return self (p).selectPortConfig (id); }
};

// An effect without note ports, said explicitly.
const clap_plugin_note_ports_t notePorts {
    [] (const clap_plugin_t*, bool)
    { return 0u; },
    [] (const clap_plugin_t*, uint32_t, bool, clap_note_port_info_t*)
    { return false; }
};

// Both latency and tail answer straight from the instance, with no cached value in between.
const clap_plugin_latency_t latency {
    [] (const clap_plugin_t* p)
    { return self (p).latency(); }
};

const clap_plugin_tail_t tail {
    [] (const clap_plugin_t* p)
    { return self (p).tail(); }
};

//==============================================================================
const ClapParameters* parametersOf (const clap_plugin_t* p) noexcept
{
    // The instance may have no parameter set, so every params entry below tests this pointer
    // before using it.
    return self (p).getParameters();
}

// Without parameters each query answers 0 or false rather than failing; flush alone goes straight
// to the instance, since it does not need the parameter set.
const clap_plugin_params_t params {
    [] (const clap_plugin_t* p)
    {
        const auto* parameters = parametersOf (p);
        return parameters != nullptr ? parameters->count() : 0u;
    },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    {
        const auto* parameters = parametersOf (p);
        // The && chain is ordered so that parameters and info are both known non-null before
        // getInfo dereferences info.
        return parameters != nullptr && info != nullptr && parameters->getInfo (index, *info);
    },
    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        const auto* parameters = parametersOf (p);
        return parameters != nullptr && value != nullptr && parameters->getValue (id, *value);
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* display, uint32_t size)
    {
        const auto* parameters = parametersOf (p);
        // Unlike its neighbours this entry checks only the parameter set; display and size go on
        // to valueToText as the host gave them.
        return parameters != nullptr && parameters->valueToText (id, value, display, size);
    },
    [] (const clap_plugin_t* p, clap_id id, const char* display, double* value)
    {
        const auto* parameters = parametersOf (p);
        return parameters != nullptr && value != nullptr && parameters->textToValue (id, display, *value);
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { self (p).flush (in, out); }
};

// A null stream gives false before the instance is reached; the instance does the saving and
// loading itself.
const clap_plugin_state_t state {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream)
    { return stream != nullptr && self (p).saveState (*stream); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream)
    { return stream != nullptr && self (p).loadState (*stream); }
};

//==============================================================================
// Every editor call runs on JUCE's message thread; without an editor it fails.
bool guiIsApiSupported (const clap_plugin_t*, const char* api, bool isFloating)
{
    // The plug-in handle is ignored: the answer comes from ClapEditorHost alone, so it is the same
    // before and after guiCreate.
    return ClapEditorHost::isApiSupported (api, isFloating);
}

bool guiGetPreferredApi (const clap_plugin_t*, const char** api, bool* isFloating)
{
    // False only when an out pointer is null; otherwise the answer is always an embedded X11
    // window.
    if (api == nullptr || isFloating == nullptr)
        return false;

    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

// The api and floating flag are passed on unchecked; whether they are accepted is for the instance
// to decide.
bool guiCreate (const clap_plugin_t* p, const char* api, bool isFloating)
{
    return self (p).guiCreate (api, isFloating);
}

void guiDestroy (const clap_plugin_t* p)
{
    self (p).guiDestroy();
}

bool guiSetScale (const clap_plugin_t* p, double scale)
{
    return self (p).withEditorHost ([scale] (ClapEditorHost& e)
                                    { return e.setScale (scale); });
}

bool guiGetSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    // [=] copies the pointers, not the values, so the editor writes its size straight into the
    // host's variables, which are checked for null first.
    return width != nullptr && height != nullptr && self (p).withEditorHost ([=] (ClapEditorHost& e)
                                                                             { return e.getSize (*width, *height); });
}

bool guiCanResize (const clap_plugin_t* p)
{
    return self (p).withEditorHost ([] (ClapEditorHost& e)
                                    { return e.canResize(); });
}

bool guiGetResizeHints (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
{
    return hints != nullptr && self (p).withEditorHost ([=] (ClapEditorHost& e)
                                                        { return e.getResizeHints (*hints); });
}

// Width and height are read and written in place: the host's proposed size goes in and the
// adjusted one comes out through the same pointers.
bool guiAdjustSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    return width != nullptr && height != nullptr && self (p).withEditorHost ([=] (ClapEditorHost& e)
                                                                             { return e.adjustSize (*width, *height); });
}

bool guiSetSize (const clap_plugin_t* p, uint32_t width, uint32_t height)
{
    return self (p).withEditorHost ([=] (ClapEditorHost& e)
                                    { return e.setSize (width, height); });
}

bool guiSetParent (const clap_plugin_t* p, const clap_window_t* window)
{
    // The window is dereferenced only inside the lambda, after the null test has already passed.
    return window != nullptr && self (p).withEditorHost ([=] (ClapEditorHost& e)
                                                         { return e.setParent (*window); });
}

// Floating windows only, which this editor never is.
bool guiSetTransient (const clap_plugin_t*, const clap_window_t*)
{
    return false;
}

// The suggested title is dropped and nothing is stored.
void guiSuggestTitle (const clap_plugin_t*, const char*)
{
}

bool guiShow (const clap_plugin_t* p)
{
    return self (p).withEditorHost ([] (ClapEditorHost& e)
                                    { return e.show(); });
}

bool guiHide (const clap_plugin_t* p)
{
    return self (p).withEditorHost ([] (ClapEditorHost& e)
                                    { return e.hide(); });
}

// Positional aggregate initialisation, so the functions must stay in clap_plugin_gui_t's field
// order; a swap would still compile wherever the signatures match.
const clap_plugin_gui_t gui { guiIsApiSupported, guiGetPreferredApi, guiCreate, guiDestroy, guiSetScale, guiGetSize, guiCanResize, guiGetResizeHints, guiAdjustSize, guiSetSize, guiSetParent, guiSetTransient, guiSuggestTitle, guiShow, guiHide };

//==============================================================================
const clap_plugin_timer_support_t timerSupport {
    [] (const clap_plugin_t* p, clap_id timerId)
    { self (p).onTimer (timerId); }
};

// The event flags are ignored and only the descriptor reaches the instance.
const clap_plugin_posix_fd_support_t fdSupport {
    [] (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t)
    { self (p).onFd (fd); }
};

//==============================================================================
struct Extension
{
    // Matched by content with strcmp, not by pointer.
    const char* id;
    // Type-erased; the host casts it back to the struct that goes with id.
    const void* table;
};

// Each id appears once here; a repeated id would make every later entry for it unreachable,
// because the lookup stops at the first match.
const Extension extensions[] = {
    { CLAP_EXT_AUDIO_PORTS, &audioPorts },
    { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfig },
    { CLAP_EXT_NOTE_PORTS, &notePorts },
    { CLAP_EXT_LATENCY, &latency },
    { CLAP_EXT_TAIL, &tail },
    { CLAP_EXT_PARAMS, &params },
    { CLAP_EXT_STATE, &state },
    { CLAP_EXT_GUI, &gui },
    { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
    { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
};
} // namespace

// Linear search over ten entries; a null or unknown id gives nullptr, which tells the host the
// extension is not offered.
const void* ClapPlugin::getExtension (const char* id) const noexcept
{
    // strcmp needs a valid string, so null is turned away first.
    if (id == nullptr)
        return nullptr;

    for (const auto& extension : extensions)
        if (std::strcmp (extension.id, id) == 0)
            return extension.table;

    return nullptr;
}
