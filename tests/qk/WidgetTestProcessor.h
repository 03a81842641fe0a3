#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A silent processor whose tree state holds what the widget tests bind to:
    "mode", a choice of four (Off, Low, Mid, High) at Mid; "shape", a choice
    of three (Sine, Saw, Square) at Sine; and "gain", a continuous parameter.
    The tree state records undo steps in undoManager.
*/
class WidgetTestProcessor : public juce::AudioProcessor
{
public:
    WidgetTestProcessor();
    ~WidgetTestProcessor() override;

    const juce::String getName() const override { return "WidgetTest"; }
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

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
};
