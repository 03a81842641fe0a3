#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What a VST3 host says to the hosted plug-in's component directly, where
    JUCE's hosting does not pass on the plug-in's answer. */
namespace hosted
{
/** Hands the bytes to the component's IComponent::setState as one stream,
    as a host does when it opens a project, and returns whether the plug-in
    answered that it loaded them. The instance must be a hosted VST3. */
bool setVst3ComponentState (juce::AudioPluginInstance& instance, const void* data, size_t size);
} // namespace hosted
