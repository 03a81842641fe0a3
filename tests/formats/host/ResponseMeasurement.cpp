/*
 * Measures what a hosted processor does to audio by building test signals, running them through it
 * in blocks, and summarising the result as an impulse response, a spectral centre, an RMS level or
 * an ungated K-weighted loudness. impulseResponse drives the processor through processInBlocks in
 * three stages, so its analysis has settled before the quiet impulse goes in. gainDb and
 * slopeDbPerOctave hand the response straight to response_fit. The functions keep no state of
 * their own beyond the processor they are given.
 */
#include "tests/formats/host/ResponseMeasurement.h"

#include "tests/support/ResponseFit.h"

#include <juce_dsp/juce_dsp.h>


namespace measure
{
namespace
{
constexpr double impulseAmplitude = 1.0e-3; // well under the analysis level gate
// 32768 samples, about 0.68 s at 48 kHz, which is the length of the returned response.
constexpr int responseLength = 1 << 15;
} // namespace

juce::AudioBuffer<float> tone (double frequency, double sampleRate, int numSamples, float amplitude)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // Both channels get the same sine, and since its phase comes from the sample index, every
        // buffer starts at zero phase.
        const auto v = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        buffer.setSample (0, i, v);
        buffer.setSample (1, i, v);
    }
    return buffer;
}

void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, const std::vector<int>& blockSizes)
{
    juce::MidiBuffer midi;
    size_t next = 0;

    for (int start = 0; start < audio.getNumSamples();)
    {
        // Cycles through the sizes and cuts the last block to whatever remains; for example, 1000
        // samples with { 512 } give blocks of 512 and then 488.
        const auto n = juce::jmin (blockSizes[next++ % blockSizes.size()], audio.getNumSamples() - start);
        // The block refers to audio's own channel data from start onwards, so processBlock writes
        // its output straight into audio.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        processor.processBlock (block, midi);
        start += n;
    }
}

std::vector<double> impulseResponse (juce::AudioProcessor& processor, double sampleRate, const std::vector<int>& blockSizes)
{
    // Two seconds of a loud 1 kHz tone come first, then a second of silence, so the impulse meets
    // the state the tone left behind.
    auto settle = tone (1000.0, sampleRate, static_cast<int> (sampleRate * 2), 0.5f);
    processInBlocks (processor, settle, blockSizes);

    // Long enough for every analysis frame to hold only silence again.
    juce::AudioBuffer<float> silence (2, static_cast<int> (sampleRate));
    silence.clear();
    processInBlocks (processor, silence, blockSizes);

    juce::AudioBuffer<float> impulse (2, responseLength);
    impulse.clear();
    impulse.setSample (0, 0, static_cast<float> (impulseAmplitude));
    impulse.setSample (1, 0, static_cast<float> (impulseAmplitude));
    processInBlocks (processor, impulse, blockSizes);

    std::vector<double> response (responseLength);
    for (int i = 0; i < responseLength; ++i)
        response[static_cast<size_t> (i)] = impulse.getSample (0, i) / impulseAmplitude;
    return response;
}

double gainDb (const std::vector<double>& response, double sampleRate, double frequency)
{
    return response_fit::gainDb (response, sampleRate, frequency);
}

double slopeDbPerOctave (const std::vector<double>& response, double sampleRate, double low, double high)
{
    return response_fit::slopeDbPerOctave (response, sampleRate, low, high);
}

double spectralCentreHz (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Frames of 8192 samples hop by 4096, half overlapping. A buffer shorter than one frame yields
    // no frames, and the function then returns 0.
    constexpr int order = 13, size = 1 << order;
    juce::dsp::FFT fft (order);
    // The array is twice the frame size because the frequency-only transform works in place over 2
    // * size floats.
    std::vector<float> frame (2 * size);
    double total = 0.0, moment = 0.0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        for (int start = 0; start + size <= audio.getNumSamples(); start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size; ++i)
            {
                // Hann window, which is zero at the first sample.
                const auto window = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * static_cast<float> (i) / size);
                frame[static_cast<size_t> (i)] = window * audio.getSample (ch, start + i);
            }
            fft.performFrequencyOnlyForwardTransform (frame.data());

            for (int k = 1; k < size / 2; ++k)
            {
                const auto f = k * sampleRate / size;
                // At 48 kHz the bins are about 5.86 Hz apart, so bins 1 to 3 fall below 20 Hz and
                // are skipped.
                if (f < 20.0 || f > 20000.0)
                    continue;
                const auto power = static_cast<double> (frame[static_cast<size_t> (k)]) * frame[static_cast<size_t> (k)];
                total += power;
                // Averaging log2 of the frequency gives a geometric centre: equal power at 250 Hz
                // and 1 kHz yields 500 Hz. Every channel and every frame adds to the same two
                // sums.
                moment += power * std::log2 (f);
            }
        }
    }

    return total > 0.0 ? std::exp2 (moment / total) : 0.0;
}

double rmsDb (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += static_cast<double> (audio.getSample (ch, i)) * audio.getSample (ch, i);
    // jmax keeps an empty buffer from dividing by zero. All-zero input returns -200, and a
    // full-scale sine gives about -3.01 dB.
    const auto mean = sum / juce::jmax (1, audio.getNumChannels() * audio.getNumSamples());
    return mean > 0.0 ? 10.0 * std::log10 (mean) : -200.0;
}
} // namespace measure

namespace measure
{
double kWeightedLoudness48k (const juce::AudioBuffer<float>& audio)
{
    // The two K-weighting stages as the broadcast standard tabulates them for 48 kHz.
    struct Stage
    {
        double b0, b1, b2, a1, a2;
        double z1 = 0.0, z2 = 0.0;

        // Transposed direct form II biquad, with z1 and z2 carrying state from one sample to the
        // next.
        double run (double x)
        {
            const auto y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    double sum = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        // New stages are made for each channel, so filter state never carries over from one
        // channel into the next.
        Stage shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
        Stage highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
        double channelSum = 0.0;

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto y = highPass.run (shelf.run (audio.getSample (ch, i)));
            channelSum += y * y;
        }

        // Each channel's mean square is added rather than averaged, so two identical channels read
        // about 3 LU above one of them alone.
        sum += channelSum / juce::jmax (1, audio.getNumSamples());
    }

    // The coefficients are fixed, so the figure holds only for 48 kHz audio. Silence returns -200.
    return sum > 0.0 ? -0.691 + 10.0 * std::log10 (sum) : -200.0;
}
} // namespace measure
