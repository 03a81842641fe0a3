#include "tests/formats/host/HostedPlugin.h"

// JUCE's LV2 hosting builds lilv in and puts its headers on the include path.
#include <lilv/lilv.h>

namespace hosted
{
namespace
{
// Where JUCE's LV2 client keeps its state string in the host's saved preset.
const juce::String lv2StateKey = "vellamor:StateString> \"";

juce::MemoryBlock savedByHost (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

/** Bytes as the content of a Turtle string literal: quotes, backslashes and
    control characters escaped, and every byte that is not ASCII written as
    the code point of the same number, so that any bytes make a literal the
    host can parse. */
juce::String turtleStringContent (const void* data, size_t size)
{
    juce::String text;
    const auto* bytes = static_cast<const uint8_t*> (data);

    for (size_t i = 0; i < size; ++i)
    {
        const auto b = bytes[i];

        if (b == '"' || b == '\\')
            text << "\\" << juce::String::charToString (static_cast<juce::juce_wchar> (b));
        else if (b < 0x20 || b >= 0x7f)
            text << "\\u" << juce::String::toHexString (static_cast<int> (b)).paddedLeft ('0', 4).toUpperCase();
        else
            text << juce::String::charToString (static_cast<juce::juce_wchar> (b));
    }

    return text;
}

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
        tilt->setValueNotifyingHost (static_cast<float> (normalisedTilt (dbPerOctave)));
}

juce::MemoryBlock receivedStateOf (juce::AudioPluginInstance& instance, Format format)
{
    const auto saved = savedByHost (instance);
    juce::MemoryBlock received;

    if (format == Format::vst3)
    {
        // JUCE's VST3 host keeps the component stream in base64 under "IComponent".
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize())))
            if (const auto* component = xml->getChildByName ("IComponent"))
                received.fromBase64Encoding (component->getAllSubText());
    }
    else
    {
        const auto text = saved.toString().fromFirstOccurrenceOf (lv2StateKey, false, false).upToFirstOccurrenceOf ("\"", false, false);
        received.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    return received;
}

juce::MemoryBlock hostStateWithReceived (juce::AudioPluginInstance& instance, Format format, const void* received, size_t size)
{
    const auto saved = savedByHost (instance);
    juce::MemoryBlock result;

    if (format == Format::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));

        if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
        {
            component->deleteAllTextElements();
            component->addTextElement (juce::MemoryBlock (received, size).toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
        }
    }
    else
    {
        const auto text = saved.toString();
        const auto start = text.indexOf (lv2StateKey) + lv2StateKey.length();
        const auto end = text.indexOfChar (start, '"');

        if (start >= lv2StateKey.length() && end > start)
        {
            const auto replaced = text.replaceSection (start, end - start, turtleStringContent (received, size));
            result.append (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        }
    }

    return result;
}

juce::MemoryBlock pluginStateOf (juce::AudioPluginInstance& instance, Format format)
{
    auto block = receivedStateOf (instance, format);

    if (format == Format::vst3)
    {
        // The plug-in's block is JUCE's binary XML at the stream's start.
        if (block.getSize() > 8)
            block.setSize (juce::jmin (block.getSize(), 8 + static_cast<size_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (block.getData(), 4))) + 1));
    }
    else
    {
        const auto text = block.toString();
        block.reset();
        block.fromBase64Encoding (text);
    }

    return block;
}

juce::MemoryBlock hostStateWith (juce::AudioPluginInstance& instance, Format format, const void* pluginState, size_t size)
{
    if (format == Format::vst3)
        return hostStateWithReceived (instance, format, pluginState, size);

    const auto text = juce::MemoryBlock (pluginState, size).toBase64Encoding();
    return hostStateWithReceived (instance, format, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace hosted
