/*
 * Builds test signals, measures audio passed through an instance, and writes the state blocks
 * tests feed to loadState(). impulseResponse() drives the instance through run() in the caller's
 * block sizes, and the response it returns is what gainDb() and slopeDbPerOctave() analyse; those
 * two, and noise(), pass straight through to the test-support helpers.
 */
#include "tests/formats/clap/ClapTestSignals.h"

#include "tests/support/PlainNoise.h"
#include "tests/support/ResponseFit.h"

#include <cmath>
#include <string>

namespace
{
constexpr double impulseAmplitude = 1.0e-3;
// The impulse runs for 32768 frames; only channel 0 of the output is kept.
constexpr size_t responseLength = 1 << 15;
} // namespace

ClapTestAudio ClapTestSignals::noise (size_t numChannels, size_t numFrames, uint32_t seed)
{
    return plainNoise (numChannels, numFrames, seed);
}

bool ClapTestSignals::allFinite (const ClapTestAudio& audio)
{
    for (const auto& channel : audio)
        for (const auto sample : channel)
            if (! std::isfinite (sample))
                return false;

    return true;
}

ClapTestAudio ClapTestSignals::silence (size_t numChannels, size_t numFrames)
{
    return ClapTestAudio (numChannels, std::vector<float> (numFrames, 0.0f));
}

std::vector<double> ClapTestSignals::impulseResponse (ClapTestInstance& instance, size_t numChannels, const std::vector<uint32_t>& blockSizes)
{
    auto impulse = silence (numChannels, responseLength);
    for (auto& channel : impulse)
        channel[0] = static_cast<float> (impulseAmplitude);

    const auto output = instance.run (impulse, blockSizes);

    std::vector<double> response (responseLength);
    for (size_t i = 0; i < responseLength; ++i)
        response[i] = output[0][i] / impulseAmplitude;

    return response;
}

double ClapTestSignals::gainDb (const std::vector<double>& response, double sampleRate, double frequency)
{
    return response_fit::gainDb (response, sampleRate, frequency);
}

double ClapTestSignals::slopeDbPerOctave (const std::vector<double>& response, double sampleRate, double low, double high)
{
    return response_fit::slopeDbPerOctave (response, sampleRate, low, high);
}

std::vector<uint8_t> ClapTestSignals::stateBlock (double tilt, double pivotHz)
{
    // JUCE's copyXmlToBinary: a magic number, the text's length, the XML text
    // and a terminating zero; little-endian.
    const auto xml = "<STATE pivotHz=\"" + std::to_string (pivotHz) + "\"><PARAM id=\"tilt\" value=\"" + std::to_string (tilt) + "\"/></STATE>";

    std::vector<uint8_t> block;
    const auto putLittleEndian = [&block] (uint32_t v)
    {
        // The lowest byte goes first: a length of 300 (0x12C) is written as 2C 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back (static_cast<uint8_t> (v >> shift));
    };

    putLittleEndian (0x21324356u);
    // The length counts the text alone, so a 60-character text gives a 69-byte block: 4 + 4 + 60 +
    // 1 for the terminating zero.
    putLittleEndian (static_cast<uint32_t> (xml.size()));
    block.insert (block.end(), xml.begin(), xml.end());
    block.push_back (0);
    return block;
}
