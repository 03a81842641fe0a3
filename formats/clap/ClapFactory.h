#pragma once

#include "formats/clap/ClapApi.h"

/** The plug-in factory: one descriptor, instances made on request. Every
    function is safe on any thread, as CLAP asks of factories. */
const clap_plugin_factory_t& getVellamorClapFactory() noexcept;
