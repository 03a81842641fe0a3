#include "qk/PluginIdentity.h"

namespace qk
{
namespace
{
// The plug-in build defines these for its shared code; a build that
// defines none gets empty texts rather than some other product's.
#if defined(JucePlugin_Name)
constexpr const char* buildName = JucePlugin_Name;
#else
constexpr const char* buildName = "";
#endif
#if defined(JucePlugin_Manufacturer)
constexpr const char* buildMaker = JucePlugin_Manufacturer;
#else
constexpr const char* buildMaker = "";
#endif
#if defined(JucePlugin_VersionString)
constexpr const char* buildVersion = JucePlugin_VersionString;
#else
constexpr const char* buildVersion = "";
#endif
#if defined(JucePlugin_ManufacturerWebsite)
constexpr const char* buildWebsite = JucePlugin_ManufacturerWebsite;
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
