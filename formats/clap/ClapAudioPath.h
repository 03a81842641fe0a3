#pragma once

#include "formats/clap/ClapApi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The audio of one process() call on its way through the processor. The
    processor works in place, so the host's input is first copied into the
    host's output (skipped when the host processes in place), then the
    processor runs over stretches of the output, split where parameter events
    fall.

    Threads: prepare() on the main thread while inactive; the rest on the
    audio thread, without locks or allocation (the buffer only refers to the
    host's memory).
*/
class ClapAudioPath
{
public:
    static constexpr int maxChannels = 2;

    /** [main-thread] numChannels: the channels of the processor's current layout. */
    void prepare (juce::AudioProcessor& processorToRun, int numChannels);

    /** Takes the host's buffers for one call; false when they are unusable
        (no 32-bit output data for the frames asked). Input channels the host
        does not give are silence; output channels beyond ours are cleared. */
    bool begin (const clap_process_t& process) noexcept;

    /** Runs the processor over frames [start, start + numFrames) of the output. */
    void render (uint32_t start, uint32_t numFrames) noexcept;

private:
    juce::AudioProcessor* processor = nullptr;
    int layoutChannels = 0;

    std::array<float*, maxChannels> outputChannels {};
    std::array<float*, maxChannels> stretch {};
    int numChannels = 0;

    juce::AudioBuffer<float> view;
    juce::MidiBuffer noMidi;
};
