#pragma once

#include "processor/engine/TiltEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The plug-in's audio processor: two buses, the one parameter "tilt", the
    tilt engine on the audio thread, and a state block that keeps the tracked
    pivot.

    Threads: processBlock on the host's audio thread (no locks, no allocation);
    state and editor calls on other threads. Only single atomics cross threads.
*/
class VellamorProcessor : public juce::AudioProcessor
{
public:
    VellamorProcessor();
    ~VellamorProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Vellamor"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation with its outcome, which JUCE's interface has no
        room for: true when the block was a state of ours and is now applied,
        false when it was refused and nothing changed. [not the audio thread] */
    bool restoreState (const void* data, int sizeInBytes);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** "0.00" below 0.005 in magnitude, else a sign and two decimals. */
    static juce::String tiltValueToText (float value, int maximumStringLength);

    juce::AudioProcessorValueTreeState parameters;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void updateOutputLevel (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);

    std::atomic<float> pivotHz { 0.0f }; // last known pivot in Hz; 0 = none yet

public:
    /** Rises by one in every processBlock call; the editor watches it for change. */
    std::atomic<int> blocksProcessed { 0 };

    /** Largest channel RMS since the editor last took it by exchanging with 0. */
    std::atomic<float> outputLevel { 0.0f };

private:
    std::atomic<float>* tiltValue = nullptr;    // raw "tilt", -2..+2
    std::atomic<float> pendingPivotHz { 0.0f }; // restored pivot not yet taken by the audio thread

    TiltEngine engine;

    friend class VellamorProcessorInspector; // white-box access for the tests

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellamorProcessor)
};
