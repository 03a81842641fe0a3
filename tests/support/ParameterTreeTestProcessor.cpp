/*
 * Builds the processor on the given buses with a tree state over the given layout. The member undo
 * manager is passed to the tree state only when Undo::recorded is asked for.
 */
#include "tests/support/ParameterTreeTestProcessor.h"

ParameterTreeTestProcessor::ParameterTreeTestProcessor (const juce::String& processorName,
                                                        const BusesProperties& buses,
                                                        Undo undo,
                                                        const juce::Identifier& treeType,
                                                        juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor (buses)
    , parameters (*this, undo == Undo::recorded ? &undoManager : nullptr, treeType, std::move (layout))
    , name (processorName)
{
}

ParameterTreeTestProcessor::~ParameterTreeTestProcessor() = default;
