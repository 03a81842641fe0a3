/*
 * Calls a hosted VST3's IAudioProcessor::process directly, with buffers and parameter changes
 * built by the test. The constructor finds the component through JUCE's extensions visitor and
 * queries its audio processor, keeping one reference that the destructor releases; isValid reports
 * whether this worked. Each process call clears the two preallocated ParameterChanges, fills the
 * input one from the given changes, points one input bus and one output bus at the same channels,
 * and maps the plug-in's result to an Answer. Queues and points live in fixed arrays of
 * maxChanges, so changes beyond that are dropped rather than allocated.
 */
#include "tests/formats/host/Vst3DirectProcess.h"

// The SDK's interfaces, whose ids JUCE's VST3 hosting compiles into the host library.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <cstring>

namespace hosted
{
using namespace Steinberg;

namespace
{
/** Interfaces that the test owns for the whole run: counted references do nothing. */
template <typename Interface>
struct Uncounted : public Interface
{
    tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
    {
        // Answers only for its own interface and for FUnknown, returning this without taking a
        // reference.
        if (FUnknownPrivate::iidEqual (queried, Interface::iid) || FUnknownPrivate::iidEqual (queried, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // The counts always report 1. Lifetime belongs to the Vst3DirectProcess that owns these
    // objects.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

/** The points of one parameter in one block, in fixed storage. */
class ParameterQueue final : public Uncounted<Vst::IParamValueQueue>
{
public:
    // Queues are reused from block to block: reset keeps the storage and forgets the old points.
    void reset (Vst::ParamID newId)
    {
        id = newId;
        numPoints = 0;
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return numPoints; }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= numPoints)
            return kInvalidArgument;

        offset = points[(size_t) index].offset;
        value = points[(size_t) index].value;
        return kResultOk;
    }

    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        // A full queue refuses the point with kResultFalse and leaves index unchanged.
        if (numPoints == (int32) points.size())
            return kResultFalse;

        index = numPoints++;
        points[(size_t) index] = { offset, value };
        return kResultOk;
    }

private:
    struct Point
    {
        int32 offset;
        Vst::ParamValue value;
    };

    Vst::ParamID id = 0;
    std::array<Point, Vst3DirectProcess::maxChanges> points {};
    int32 numPoints = 0;
};
} // namespace

/** The changes of one block, in fixed storage. */
class Vst3DirectProcess::ParameterChanges final : public Uncounted<Vst::IParameterChanges>
{
public:
    void clear() { numQueues = 0; }

    int32 PLUGIN_API getParameterCount() override { return numQueues; }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < numQueues ? &queues[(size_t) index] : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        // An id already present returns its existing queue, so two changes of one parameter become
        // two points in the same queue.
        for (index = 0; index < numQueues; ++index)
            if (queues[(size_t) index].getParameterId() == id)
                return &queues[(size_t) index];

        // Once maxChanges different parameters hold queues, any further new id gets null.
        if (numQueues == (int32) queues.size())
            return nullptr;

        index = numQueues++;
        queues[(size_t) index].reset (id);
        return &queues[(size_t) index];
    }

private:
    std::array<ParameterQueue, maxChanges> queues;
    int32 numQueues = 0;
};

Vst3DirectProcess::Vst3DirectProcess (juce::AudioPluginInstance& instanceIn)
    : instance (instanceIn)
    , inputChanges (std::make_unique<ParameterChanges>())
    , outputChanges (std::make_unique<ParameterChanges>())
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } visitor;

    instance.getExtensions (visitor);

    // processor stays null when the instance visits no VST3 client or its component offers no
    // IAudioProcessor.
    if (visitor.component != nullptr)
        visitor.component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
}

Vst3DirectProcess::~Vst3DirectProcess()
{
    // queryInterface handed back a referenced pointer, and this releases that reference.
    if (processor != nullptr)
        processor->release();
}

bool Vst3DirectProcess::isValid() const noexcept { return processor != nullptr; }

uint32_t Vst3DirectProcess::idOf (juce::AudioProcessorParameter& parameter)
{
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter);
    jassert (hosted != nullptr);
    // Parses the hosted parameter's id string as an integer. A parameter of any other type asserts
    // in debug builds and yields 0.
    return hosted != nullptr ? static_cast<uint32_t> (hosted->getParameterID().getLargeIntValue()) : 0;
}

Vst3DirectProcess::Answer Vst3DirectProcess::process (float* const* channels, int32_t numSamples, const Change* changes, size_t numChanges)
{
    // Both lists are cleared so no points remain from the previous call; the output list then
    // collects whatever the plug-in reports.
    inputChanges->clear();
    outputChanges->clear();

    for (size_t i = 0; i < numChanges; ++i)
    {
        int32 index = 0;
        // When no queue is available or addPoint fails, the change is silently dropped.
        if (auto* queue = inputChanges->addParameterData (changes[i].parameterId, index))
            queue->addPoint (changes[i].offset, changes[i].normalisedValue, index);
    }

    Vst::AudioBusBuffers input {}, output {};
    input.numChannels = output.numChannels = 2;
    // Input and output share the same channel pointers, so the plug-in's output overwrites the
    // input in place. The const_cast is there because the SDK field is not const.
    input.channelBuffers32 = output.channelBuffers32 = const_cast<float**> (channels);

    Vst::ProcessData data {};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    // The count is passed on as given, including zero or a negative number.
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = inputChanges.get();
    data.outputParameterChanges = outputChanges.get();

    // Any result other than kResultOk or kInvalidArgument becomes Answer::other.
    switch (processor->process (data))
    {
        case kResultOk:
            return Answer::ok;
        case kInvalidArgument:
            return Answer::invalidArgument;
        default:
            return Answer::other;
    }
}
} // namespace hosted
