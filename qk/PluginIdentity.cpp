/*
 * Turns the build's QK_PLUGIN_* definitions into one identity. Each text defaults to empty when
 * its definition is missing. ofBuild builds the identity on its first call and returns that same
 * object afterwards, and only the website passes through bareAddress.
 */
#include "qk/PluginIdentity.h"

namespace qk
{
namespace
{
// The build hands the kit these values (QK_PLUGIN_*); a build that hands in
// none gets empty texts rather than some other product's.
#if defined(QK_PLUGIN_NAME)
constexpr const char* buildName = QK_PLUGIN_NAME;
#else
constexpr const char* buildName = "";
#endif
#if defined(QK_PLUGIN_MAKER)
constexpr const char* buildMaker = QK_PLUGIN_MAKER;
#else
constexpr const char* buildMaker = "";
#endif
#if defined(QK_PLUGIN_VERSION)
constexpr const char* buildVersion = QK_PLUGIN_VERSION;
#else
constexpr const char* buildVersion = "";
#endif
#if defined(QK_PLUGIN_WEBSITE)
constexpr const char* buildWebsite = QK_PLUGIN_WEBSITE;
#else
constexpr const char* buildWebsite = "";
#endif
} // namespace

const PluginIdentity& PluginIdentity::ofBuild()
{
    static const PluginIdentity identity { juce::String::fromUTF8 (buildName),
                                           juce::String::fromUTF8 (buildMaker),
                                           juce::String::fromUTF8 (buildVersion),
                                           bareAddress (juce::String::fromUTF8 (buildWebsite)) };
    return identity;
}

juce::String PluginIdentity::bareAddress (const juce::String& address)
{
    auto bare = address.trim();

    if (bare.contains ("://"))
        bare = bare.fromFirstOccurrenceOf ("://", false, false);

    while (bare.endsWithChar ('/'))
        bare = bare.dropLastCharacters (1);

    return bare;
}

} // namespace qk
