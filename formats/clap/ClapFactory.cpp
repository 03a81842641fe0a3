/*
 * Offers one descriptor, at index 0. createPlugin builds an instance only for a non-null host
 * whose CLAP version is compatible and only for that descriptor's id; anything else yields
 * nullptr.
 */
#include "formats/clap/ClapFactory.h"

#include "formats/clap/ClapDescriptor.h"
#include "formats/clap/ClapPlugin.h"

#include <cstring>

namespace
{
uint32_t getPluginCount (const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
{
    // Every index other than 0 gets nullptr, matching the count of 1.
    return index == 0 ? &getVellamorClapDescriptor() : nullptr;
}

const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
{
    if (host == nullptr || pluginId == nullptr || ! clap_version_is_compatible (host->clap_version) || std::strcmp (pluginId, getVellamorClapDescriptor().id) != 0)
        return nullptr;

    // Owned by the host from here; destroy() deletes it.
    return (new ClapPlugin (*host))->getClapPlugin();
}

const clap_plugin_factory_t factory { getPluginCount, getPluginDescriptor, createPlugin };
} // namespace

const clap_plugin_factory_t& getVellamorClapFactory() noexcept
{
    return factory;
}
