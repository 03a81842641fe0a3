#include "tests/formats/host/HostedPlugin.h"

// JUCE's LV2 hosting builds lilv in and puts its headers on the include path.
#include <lilv/lilv.h>

namespace hosted
{
namespace
{
juce::AudioPluginFormat* findFormat (juce::AudioPluginFormatManager& manager, Format format)
{
    const auto wanted = format == Format::vst3 ? juce::String ("VST3") : juce::String ("LV2");
    for (int i = 0; i < manager.getNumFormats(); ++i)
        if (manager.getFormat (i)->getName() == wanted)
            return manager.getFormat (i);
    return nullptr;
}

/** The release the LV2 bundle's description names for the plug-in
    (doap:release / doap:revision), read with lilv from that bundle alone.
    JUCE's LV2 hosting leaves PluginDescription::version empty. */
juce::String lv2Revision (const juce::File& bundle, const juce::String& uri)
{
    auto* world = lilv_world_new();
    const auto bundlePath = juce::File::addTrailingSeparator (bundle.getFullPathName());
    auto* bundleUri = lilv_new_file_uri (world, nullptr, bundlePath.toRawUTF8());
    auto* pluginUri = lilv_new_uri (world, uri.toRawUTF8());
    auto* release = lilv_new_uri (world, "http://usefulinc.com/ns/doap#release");
    auto* revision = lilv_new_uri (world, "http://usefulinc.com/ns/doap#revision");

    lilv_world_load_bundle (world, bundleUri);
    lilv_world_load_resource (world, pluginUri);

    juce::String text;

    if (auto* releaseNode = lilv_world_get (world, pluginUri, release, nullptr))
    {
        if (auto* revisionNode = lilv_world_get (world, releaseNode, revision, nullptr))
        {
            if (lilv_node_is_string (revisionNode))
                text = juce::String::fromUTF8 (lilv_node_as_string (revisionNode));

            lilv_node_free (revisionNode);
        }

        lilv_node_free (releaseNode);
    }

    for (auto* node : { bundleUri, pluginUri, release, revision })
        lilv_node_free (node);

    lilv_world_free (world);
    return text;
}
} // namespace

Host::Host() { manager.addDefaultFormats(); }

juce::PluginDescription Host::describe (Format format, const juce::String& bundlePath, const juce::String& lv2Uri)
{
    auto* pluginFormat = findFormat (manager, format);
    if (pluginFormat == nullptr)
        return {};

    juce::OwnedArray<juce::PluginDescription> found;

    if (format == Format::vst3)
    {
        pluginFormat->findAllTypesForFile (found, juce::File (bundlePath).getFullPathName());
    }
    else
    {
        // The LV2 host first learns the folder that holds the bundle, then looks
        // the plug-in up by its URI. It has read its default folders (~/.lv2
        // among them) when it was made; reading one of those again would load
        // the same bundle twice, which lilv warns about.
        const auto folder = juce::File (bundlePath).getParentDirectory();
        const auto defaults = pluginFormat->getDefaultLocationsToSearch();
        auto known = false;

        for (int i = 0; i < defaults.getNumPaths(); ++i)
            known = known || defaults[i] == folder;

        if (! known)
            pluginFormat->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false, false);

        pluginFormat->findAllTypesForFile (found, lv2Uri);

        if (! found.isEmpty() && found.getFirst()->version.isEmpty())
            found.getFirst()->version = lv2Revision (juce::File (bundlePath), lv2Uri);
    }

    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> Host::instantiate (const juce::PluginDescription& description,
                                                              double sampleRate,
                                                              int blockSize,
                                                              juce::String& error)
{
    return manager.createPluginInstance (description, sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

void setTilt (juce::AudioPluginInstance& instance, float dbPerOctave)
{
    if (auto* tilt = findParameter (instance, "Tilt"))
        tilt->setValueNotifyingHost ((dbPerOctave + 2.0f) / 4.0f);
}
} // namespace hosted
