#include "processor/VellamorProcessor.h"

#include "editor/VellamorEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Identifier pivotProperty { "pivotHz" };
constexpr const char* tiltId = "tilt";

// JUCE's XML parser accepts a cut-off document and returns what it could read,
// which would reset every parameter the cut removed. A block shorter than the
// text length its own header declares is treated as unreadable.
bool isTruncatedXmlBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 xmlBlockMagic = 0x21324356; // what copyXmlToBinary writes first

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return false;

    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    return declaredLength > static_cast<juce::uint32> (sizeInBytes - 8);
}

double clampedTilt (const std::atomic<float>& raw) noexcept
{
    return std::clamp (static_cast<double> (raw.load (std::memory_order_relaxed)), -2.0, 2.0);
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
        juce::NormalisableRange<float> (-2.0f, 2.0f, 0.01f),
        0.0f,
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
    engine.setTilt (clampedTilt (*tiltValue));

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

    engine.setTargetTilt (clampedTilt (*tiltValue));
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

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VellamorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || isTruncatedXmlBlock (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    const auto hz = static_cast<double> (tree.getProperty (pivotProperty, 0.0));
    tree.removeProperty (pivotProperty, nullptr); // the live tree never carries it

    parameters.replaceState (tree);

    if (hz > 0.0 && std::isfinite (hz))
    {
        const auto clamped = static_cast<float> (std::clamp (hz, 40.0, 8000.0));
        pivotHz.store (clamped, std::memory_order_relaxed);
        pendingPivotHz.store (clamped, std::memory_order_relaxed);
    }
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
