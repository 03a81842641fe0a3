#include "formats/clap/ClapDescriptor.h"

// The identity reaches this file as definitions from the build, written once
// in cmake/Identity.cmake.
#if ! defined(VELLAMOR_CLAP_ID) || ! defined(VELLAMOR_CLAP_NAME) || ! defined(VELLAMOR_CLAP_VENDOR) || ! defined(VELLAMOR_CLAP_VERSION) || ! defined(VELLAMOR_CLAP_DESCRIPTION) || ! defined(VELLAMOR_CLAP_WEBSITE)
#error "The CLAP identity definitions are missing; build through formats/clap/CMakeLists.txt"
#endif

namespace
{
// The effect takes mono or stereo, input equal to output.
const char* features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
                           CLAP_PLUGIN_FEATURE_STEREO,
                           CLAP_PLUGIN_FEATURE_MONO,
                           nullptr };

const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT,
    VELLAMOR_CLAP_ID,
    VELLAMOR_CLAP_NAME,
    VELLAMOR_CLAP_VENDOR,
    VELLAMOR_CLAP_WEBSITE, // url
    VELLAMOR_CLAP_WEBSITE, // manual_url
    VELLAMOR_CLAP_WEBSITE, // support_url
    VELLAMOR_CLAP_VERSION,
    VELLAMOR_CLAP_DESCRIPTION,
    features
};
} // namespace

const clap_plugin_descriptor_t& getVellamorClapDescriptor() noexcept
{
    return descriptor;
}
