#pragma once

#include <cmath>
#include <complex>
#include <vector>

/** Reading a measured impulse response, shared by every suite that measures
    the tilt: the engine's, the JUCE hosts' and the CLAP host's. Plain C++, so
    the JUCE-free suites can use it too. */
namespace response_fit
{
/** Gain in dB of an impulse response at one frequency (a single DFT bin). */
inline double gainDb (const std::vector<double>& response, double sampleRate, double frequency)
{
    constexpr double twoPi = 6.283185307179586476925286766559005768;
    std::complex<double> sum;

    for (size_t n = 0; n < response.size(); ++n)
        sum += response[n] * std::polar (1.0, -twoPi * frequency * static_cast<double> (n) / sampleRate);

    return 20.0 * std::log10 (std::abs (sum));
}

/** Least-squares slope in dB per octave over quarter-octave points from low
    to high, so the ripple between shelves averages out. */
inline double slopeDbPerOctave (const std::vector<double>& response, double sampleRate, double low, double high)
{
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    int count = 0;

    for (double octave = 0.0; low * std::exp2 (octave) <= high * 1.0001; octave += 0.25, ++count)
    {
        const auto y = gainDb (response, sampleRate, low * std::exp2 (octave));
        sumX += octave;
        sumY += y;
        sumXX += octave * octave;
        sumXY += octave * y;
    }

    return (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
}
} // namespace response_fit
