/*
 * Reaches the hosted VST3's IComponent through JUCE's extensions visitor and hands it raw bytes as
 * one state stream, returning the plug-in's own verdict. componentOf yields null for an instance
 * that visits no VST3 client, and setVst3ComponentState reports that as false.
 */
#include "tests/formats/host/Vst3Component.h"

// The SDK's interfaces and its memory stream, whose code JUCE's VST3 hosting
// compiles into the host library.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace hosted
{
namespace
{
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    instance.getExtensions (visitor);
    return visitor.component;
}
} // namespace

bool setVst3ComponentState (juce::AudioPluginInstance& instance, const void* data, size_t size)
{
    auto* component = componentOf (instance);

    if (component == nullptr)
        return false;

    // owned() adopts the new stream's reference, so the stream is released when this function
    // returns.
    const auto stream = Steinberg::owned (new Steinberg::MemoryStream());
    Steinberg::int32 written = 0;
    stream->write (const_cast<void*> (data), static_cast<Steinberg::int32> (size), &written);
    // Rewinds the stream so setState reads from the first byte written.
    stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);

    return component->setState (stream) == Steinberg::kResultTrue;
}
} // namespace hosted
