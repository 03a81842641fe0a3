/*
 * Runs one quiet impulse through the engine in the constructor, at the set tilt and seeded pivot,
 * and stores the response scaled back to a unit impulse. Both queries hand that stored response
 * and the rate to the shared response-fit helpers.
 */
#include "tests/processor/engine/SpectrumMeter.h"

#include "processor/engine/TiltEngine.h"
#include "tests/support/ResponseFit.h"

#include <cmath>

namespace
{
constexpr int responseLength = 1 << 15; // the shelves settle within a few thousand samples
} // namespace

SpectrumMeter::SpectrumMeter (TiltEngine& engine, double rate, double pivotHz, double tilt)
    : sampleRate (rate)
{
    engine.prepare (rate);
    engine.setTilt (tilt);
    engine.setPivotHz (pivotHz);

    std::vector<float> buffer (responseLength, 0.0f);
    buffer[0] = static_cast<float> (impulseAmplitude);
    float* channels[] = { buffer.data() };
    engine.process (channels, 1, responseLength);

    impulseResponse.resize (buffer.size());
    // Dividing by the amplitude rescales the output to a unit impulse, e.g. an output sample of
    // 0.5e-3 becomes 0.5.
    for (size_t i = 0; i < buffer.size(); ++i)
        impulseResponse[i] = buffer[i] / impulseAmplitude;
}

double SpectrumMeter::gainDb (double frequency) const
{
    return response_fit::gainDb (impulseResponse, sampleRate, frequency);
}

double SpectrumMeter::slopeDbPerOctave (double low, double high) const
{
    return response_fit::slopeDbPerOctave (impulseResponse, sampleRate, low, high);
}
