#include "tests/processor/engine/SpectrumMeter.h"

#include "processor/engine/TiltEngine.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559005768;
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
    for (size_t i = 0; i < buffer.size(); ++i)
        impulseResponse[i] = buffer[i] / impulseAmplitude;
}

double SpectrumMeter::gainDb (double frequency) const
{
    std::complex<double> sum;
    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += impulseResponse[n] * std::polar (1.0, -twoPi * frequency * static_cast<double> (n) / sampleRate);

    return 20.0 * std::log10 (std::abs (sum));
}

double SpectrumMeter::slopeDbPerOctave (double low, double high) const
{
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    int count = 0;

    // Quarter-octave points, so the ripple between shelves averages out.
    for (double octave = 0.0; low * std::exp2 (octave) <= high * 1.0001; octave += 0.25, ++count)
    {
        const auto y = gainDb (low * std::exp2 (octave));
        sumX += octave;
        sumY += y;
        sumXX += octave * octave;
        sumXY += octave * y;
    }

    return (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
}
