#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built plug-in binaries through JUCE's own plug-in hosting, the
    way a host application does, without any of the plug-in's code. */
namespace hosted
{
enum class Format
{
    vst3,
    lv2
};

/** Owns JUCE's format manager; keep one alive while plug-ins are described or created. */
class Host
{
public:
    Host();

    /** The description the format reports for a VST3 bundle path, or for an LV2
        URI in the folder that holds the bundle. Empty name when nothing was found. */
    juce::PluginDescription describe (Format format, const juce::String& bundlePath, const juce::String& lv2Uri);

    /** A new instance, or null with the reason in `error`. */
    std::unique_ptr<juce::AudioPluginInstance> instantiate (const juce::PluginDescription& description,
                                                            double sampleRate,
                                                            int blockSize,
                                                            juce::String& error);

private:
    juce::AudioPluginFormatManager manager;
};

/** The hosted parameter whose name is `name`, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

/** The host's normalised value of "Tilt" for a tilt in dB/oct (-2 to +2). */
inline double normalisedTilt (float dbPerOctave) { return (dbPerOctave + 2.0) / 4.0; }

/** Sets "Tilt" in dB/oct through its normalised host value. */
void setTilt (juce::AudioPluginInstance& instance, float dbPerOctave);

/** What the plug-in itself receives of what the host saves for the instance
    (VST3: the whole component stream, JUCE's trailer included; LV2: the
    state string, its size prefix included). */
juce::MemoryBlock receivedStateOf (juce::AudioPluginInstance& instance, Format format);

/** What the host saves for the instance, with what the plug-in receives
    replaced by the given bytes: what a host restores from a project whose
    copy of the plug-in's data was damaged or forged. For LV2 the bytes are
    written into the saved preset as a string literal, escaped as Turtle
    needs. */
juce::MemoryBlock hostStateWithReceived (juce::AudioPluginInstance& instance, Format format, const void* received, size_t size);

/** The plug-in's own state block inside what the host saves for the instance
    (VST3: the component state without JUCE's trailing private data; LV2: the
    plug-in's state string). */
juce::MemoryBlock pluginStateOf (juce::AudioPluginInstance& instance, Format format);

/** What the host saves for the instance, with the plug-in's own state block
    replaced: what a host restores from a project whose plug-in state was
    damaged or forged. */
juce::MemoryBlock hostStateWith (juce::AudioPluginInstance& instance, Format format, const void* pluginState, size_t size);
} // namespace hosted
