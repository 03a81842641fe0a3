/*
 * Carries one host process call through the processor in place. prepare stores the processor and
 * its channel count, clamped to maxChannels. begin checks the host's buffers, fills each output
 * channel from the input or with silence, and keeps the output pointers. render then points a
 * buffer at part of those channels and runs processBlock on it, so begin must come first in each
 * call.
 */
#include "formats/clap/ClapAudioPath.h"

#include <cstring>

void ClapAudioPath::prepare (juce::AudioProcessor& processorToRun, int channelsInLayout)
{
    processor = &processorToRun;
    layoutChannels = juce::jlimit (0, maxChannels, channelsInLayout);
}

bool ClapAudioPath::begin (const clap_process_t& process) noexcept
{
    // Reset first, so a failed or empty call leaves render with no channels.
    numChannels = 0;
    const auto frames = static_cast<size_t> (process.frames_count);

    if (frames == 0)
        return true;

    if (process.audio_outputs_count == 0 || process.audio_outputs == nullptr || process.audio_outputs[0].data32 == nullptr)
        return false;

    auto& out = process.audio_outputs[0];
    const auto* in = process.audio_inputs_count > 0 && process.audio_inputs != nullptr && process.audio_inputs[0].data32 != nullptr
                         ? &process.audio_inputs[0]
                         : nullptr;

    for (uint32_t ch = 0; ch < out.channel_count; ++ch)
    {
        auto* dest = out.data32[ch];

        if (dest == nullptr)
            return false;

        const auto* source = in != nullptr && ch < in->channel_count ? in->data32[ch] : nullptr;

        // memmove rather than memcpy, since the host's input and output may overlap.
        if (static_cast<int> (ch) >= layoutChannels || source == nullptr)
            std::memset (dest, 0, frames * sizeof (float));
        else if (source != dest)
            std::memmove (dest, source, frames * sizeof (float));

        if (static_cast<int> (ch) < layoutChannels)
            outputChannels[ch] = dest;
    }

    // With a two-channel layout and one host output channel, this gives 1.
    numChannels = juce::jmin (layoutChannels, static_cast<int> (out.channel_count));
    // Every channel was written, so none is flagged constant.
    out.constant_mask = 0;
    return true;
}

void ClapAudioPath::render (uint32_t start, uint32_t numFrames) noexcept
{
    if (numFrames == 0 || processor == nullptr)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
        stretch[static_cast<size_t> (ch)] = outputChannels[static_cast<size_t> (ch)] + start;

    view.setDataToReferTo (stretch.data(), numChannels, static_cast<int> (numFrames));
    processor->processBlock (view, noMidi);
}
