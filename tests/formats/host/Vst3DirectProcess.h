#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

namespace Steinberg::Vst
{
class IAudioProcessor;
}

/** A VST3 host's own process calls into the hosted plug-in, past JUCE's
    hosting, for what JUCE's hosting never sends (a negative sample count)
    and for watching the plug-in's audio path alone. */
namespace hosted
{
class Vst3DirectProcess
{
public:
    /** A parameter change that the call hands over: a normalised value at a
        sample offset of the block. */
    struct Change
    {
        uint32_t parameterId;
        int32_t offset;
        double normalisedValue;
    };

    /** At most this many changes in one call, and parameters changed. */
    static constexpr size_t maxChanges = 16;

    /** The instance must be a hosted VST3 that JUCE's hosting has prepared:
        processing is set up, active and started. Everything a call needs is
        made here, so a call allocates nothing on the host's side. */
    explicit Vst3DirectProcess (juce::AudioPluginInstance& instance);
    ~Vst3DirectProcess();

    bool isValid() const noexcept;

    /** The plug-in's own id of a hosted parameter. */
    static uint32_t idOf (juce::AudioProcessorParameter& parameter);

    /** What the plug-in answers a call. */
    enum class Answer
    {
        ok,
        invalidArgument,
        other
    };

    /** One IAudioProcessor::process call for one stereo bus, processed in
        place from `channels`, with the sample count as given. At most
        maxChanges changes. */
    Answer process (float* const* channels, int32_t numSamples, const Change* changes = nullptr, size_t numChanges = 0);

private:
    class ParameterChanges;

    juce::AudioPluginInstance& instance;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    std::unique_ptr<ParameterChanges> inputChanges, outputChanges;
};
} // namespace hosted
