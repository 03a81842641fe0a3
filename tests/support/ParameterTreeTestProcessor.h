#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A silent processor with nothing but a tree state of the parameters a test
    binds to; the derived test processor says which, and on which buses.

    The undo manager always exists, but the tree state records its steps
    only when asked to, so tests of both kinds share one processor.
*/
class ParameterTreeTestProcessor : public juce::AudioProcessor
{
public:
    enum class Undo
    {
        none,
        recorded
    };

    ParameterTreeTestProcessor (const juce::String& processorName,
                                const BusesProperties& buses,
                                Undo undo,
                                const juce::Identifier& treeType,
                                juce::AudioProcessorValueTreeState::ParameterLayout layout);
    ~ParameterTreeTestProcessor() override;

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Declared before the tree state, which is handed it while being built.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

private:
    const juce::String name;
};
