#include "tests/formats/host/HostedPlugin.h"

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
        // the plug-in up by its URI.
        pluginFormat->searchPathsForPlugins (juce::FileSearchPath (juce::File (bundlePath).getParentDirectory().getFullPathName()), false, false);
        pluginFormat->findAllTypesForFile (found, lv2Uri);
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
