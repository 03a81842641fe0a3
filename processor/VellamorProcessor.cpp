#include "processor/VellamorProcessor.h"

#include "processor/VellamorStateBlock.h"

#include "editor/VellamorEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Identifier pivotProperty { "pivotHz" };
constexpr const char* tiltId = "tilt";
constexpr float defaultTilt = 0.0f;
constexpr float minTilt = -2.0f, maxTilt = 2.0f;
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// A tilt that is not a number (a damaged project, a host sending NaN) counts
// as the default: it must never reach the engine, whose ramp and filters it
// would poison for good.
float usableTilt (float tilt) noexcept
{
    return std::isfinite (tilt) ? std::clamp (tilt, minTilt, maxTilt) : defaultTilt;
}

double engineTilt (const std::atomic<float>& raw) noexcept
{
    return static_cast<double> (usableTilt (raw.load (std::memory_order_relaxed)));
}

// The parameter tree binds "tilt" to a child by its id alone, whatever the
// child's type.
bool holdsTilt (const juce::ValueTree& child)
{
    return child.getProperty (idProperty).toString() == tiltId;
}

void setTiltValue (juce::ValueTree child, float tilt)
{
    child.setProperty (valueProperty, static_cast<double> (tilt), nullptr);
}
} // namespace

//==============================================================================
VellamorProcessor::VellamorProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, "STATE", createParameterLayout())
{
    tiltValue = parameters.getRawParameterValue (tiltId);
    jassert (tiltValue != nullptr);
}

VellamorProcessor::~VellamorProcessor() = default;

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout VellamorProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { tiltId, 1 },
        "Tilt",
        juce::NormalisableRange<float> (minTilt, maxTilt, 0.01f),
        defaultTilt,
        juce::AudioParameterFloatAttributes()
            .withLabel ("dB/oct")
            .withStringFromValueFunction (&VellamorProcessor::tiltValueToText)));
    return layout;
}

juce::String VellamorProcessor::tiltValueToText (float value, int)
{
    const auto magnitude = std::abs (value);

    // juce::String (-0.001, 2) would read "-0.00"; zero never shows a sign.
    if (magnitude < 0.005f)
        return "0.00";

    return (value > 0.0f ? "+" : "-") + juce::String (magnitude, 2);
}

bool VellamorProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void VellamorProcessor::prepareToPlay (double sampleRate, int)
{
    pendingPivotHz.store (0.0f, std::memory_order_relaxed); // pivotHz holds the same value

    engine.prepare (sampleRate);
    engine.setTilt (engineTilt (*tiltValue));

    const auto lastPivot = pivotHz.load (std::memory_order_relaxed);
    if (lastPivot > 0.0f)
        engine.setPivotHz (static_cast<double> (lastPivot));

    setLatencySamples (0);
}

void VellamorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // A host may hand over fewer channels than the layout promises; never read past them.
    const auto numChannels = std::min ({ getTotalNumInputChannels(), getTotalNumOutputChannels(), buffer.getNumChannels() });
    const auto numSamples = buffer.getNumSamples();

    for (auto ch = numChannels; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    blocksProcessed.fetch_add (1, std::memory_order_relaxed);

    const auto restoredPivot = pendingPivotHz.exchange (0.0f, std::memory_order_relaxed);
    if (restoredPivot > 0.0f)
        engine.setPivotHz (static_cast<double> (restoredPivot));

    engine.setTargetTilt (engineTilt (*tiltValue));
    engine.process (buffer.getArrayOfWritePointers(), numChannels, numSamples);

    if (engine.hasPivot())
        pivotHz.store (static_cast<float> (std::exp2 (engine.getPivotLog2())), std::memory_order_relaxed);

    updateOutputLevel (buffer, numChannels, numSamples);
}

void VellamorProcessor::updateOutputLevel (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    auto peak = 0.0f;

    if (numChannels > 0 && numSamples > 0)
        for (int ch = 0; ch < numChannels; ++ch)
            peak = std::max (peak, buffer.getRMSLevel (ch, 0, numSamples));

    auto current = outputLevel.load (std::memory_order_relaxed);
    while (peak > current && ! outputLevel.compare_exchange_weak (current, peak, std::memory_order_relaxed))
    {
    }
}

//==============================================================================
void VellamorProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = parameters.copyState();
    const auto pivot = pivotHz.load (std::memory_order_relaxed);

    if (pivot > 0.0f)
        tree.setProperty (pivotProperty, static_cast<double> (pivot), nullptr);
    else
        tree.removeProperty (pivotProperty, nullptr);

    // The tilt is written from the parameter itself: the tree's copy lags
    // behind after a restore that lacked it, and may hold a host's NaN.
    const auto tilt = usableTilt (tiltValue->load (std::memory_order_relaxed));

    for (const auto& child : tree)
        if (holdsTilt (child))
            setTiltValue (child, tilt);

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VellamorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool VellamorProcessor::restoreState (const void* data, int sizeInBytes)
{
    auto tree = VellamorStateBlock::read (data, sizeInBytes, parameters.state.getType());

    if (! tree.isValid())
        return false;

    const auto hz = static_cast<double> (tree.getProperty (pivotProperty, 0.0));

    tree.removeProperty (pivotProperty, nullptr); // the live tree never carries it

    // Made usable here rather than by the parameter, which would take NaN as
    // it is (and stops a debug build on values out of range).
    for (const auto& child : tree)
        if (holdsTilt (child) && child.hasProperty (valueProperty))
            setTiltValue (child, usableTilt (static_cast<float> (child.getProperty (valueProperty))));

    parameters.replaceState (tree);

    if (hz > 0.0 && std::isfinite (hz))
    {
        const auto clamped = static_cast<float> (std::clamp (hz, 40.0, 8000.0));
        pivotHz.store (clamped, std::memory_order_relaxed);
        pendingPivotHz.store (clamped, std::memory_order_relaxed);
    }

    return true;
}

//==============================================================================
juce::AudioProcessorEditor* VellamorProcessor::createEditor()
{
    return new VellamorEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VellamorProcessor();
}
