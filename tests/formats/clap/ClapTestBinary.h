#pragma once

#include "formats/clap/ClapApi.h"

/** The built Vellamor.clap, loaded once per test process as a host loads it:
    dlopen, clap_entry, init with its path. It is unloaded (deinit, dlclose)
    after the last test, so JUCE's shutdown inside it runs too; a JUCE
    assertion failure or leak that the plug-in reports on stderr fails the run.
*/
namespace ClapTestBinary
{
/** Null when the binary could not be loaded; the reason is in loadError(). */
const clap_plugin_entry_t* entry();
const char* loadError();

/** The plug-in factory, or null. */
const clap_plugin_factory_t* factory();
} // namespace ClapTestBinary
