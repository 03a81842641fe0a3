#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A silent processor for the editor-kit tests. Its tree state holds one
    float parameter "amount" from -2 to +2 in steps of 0.01 (default 0) whose
    text is a sign and two decimals, "0.00" at zero.
*/
class KitTestProcessor : public juce::AudioProcessor
{
public:
    KitTestProcessor();
    ~KitTestProcessor() override;

    const juce::String getName() const override { return "KitTest"; }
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

    juce::AudioProcessorValueTreeState parameters;
};
