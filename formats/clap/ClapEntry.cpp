// The library's one exported symbol. Everything else stays inside (see
// ClapEntry.map), so two plug-ins built on JUCE never share its singletons.

#include "formats/clap/ClapFactory.h"

#include <cstring>

namespace
{
bool entryInit (const char*)
{
    // Nothing to load: JUCE starts with the first instance, so a host's scan stays quick.
    return true;
}

void entryDeinit()
{
}

const void* entryGetFactory (const char* factoryId)
{
    return factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0 ? &getVellamorClapFactory() : nullptr;
}
} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    CLAP_VERSION_INIT,
    entryInit,
    entryDeinit,
    entryGetFactory
};
