#pragma once

#include <vector>

class TiltEngine;

/** Measures the engine's frequency response at a fixed pivot: an impulse too
    quiet to pass the analysis gate (so the pivot stays where it was seeded)
    goes through the engine, and its response is evaluated by a direct DFT at
    the frequencies asked for. */
class SpectrumMeter
{
public:
    /** Prepares the engine at the rate, seeds the pivot and sets the tilt. */
    SpectrumMeter (TiltEngine& engine, double sampleRate, double pivotHz, double tilt);

    /** Gain in dB at a frequency. */
    double gainDb (double frequency) const;

    /** Least-squares slope in dB per octave over octave-spaced points from low to high. */
    double slopeDbPerOctave (double low, double high) const;

    static constexpr double impulseAmplitude = 1.0e-3;

private:
    double sampleRate;
    std::vector<double> impulseResponse;
};
