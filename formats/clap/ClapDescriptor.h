#pragma once

#include "formats/clap/ClapApi.h"

/** The one plug-in this library offers, as hosts see it before creating it.
    Every text comes from the build's identity values. Immutable; safe on any
    thread.
*/
const clap_plugin_descriptor_t& getVellamorClapDescriptor() noexcept;
