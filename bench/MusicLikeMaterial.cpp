/*
 * Fills both channels with a fixed-seed mix of a swept three-voice harmonic chord, a 55 Hz bass
 * and noise bursts, so every run gives the same samples.
 */
#include "bench/MusicLikeMaterial.h"

#include <cmath>
#include <random>

MusicLikeMaterial::MusicLikeMaterial (double sampleRate, double seconds)
{
    const auto n = static_cast<size_t> (sampleRate * seconds);
    left.resize (n);
    right.resize (n);

    constexpr double twoPi = 6.283185307179586476925286766559005768;
    std::mt19937 random (12345);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    double phase[3] = {};

    for (size_t i = 0; i < n; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        const auto sweep = std::exp2 (2.0 * std::sin (twoPi * 0.15 * t)); // +-2 octaves over ~7 s
        double chord = 0.0;

        for (int v = 0; v < 3; ++v)
        {
            // Phase accumulates per sample because the frequency changes; voices start from 220,
            // 275 and 330 Hz, all scaled by sweep.
            phase[v] += twoPi * 220.0 * (1.0 + 0.25 * v) * sweep / sampleRate;
            for (int h = 1; h <= 6; ++h)
                chord += std::sin (phase[v] * h) / (h * 4.0);
        }

        const auto bass = 0.3 * std::sin (twoPi * 55.0 * t);
        // 30 ms of noise every 0.25 s, added left and subtracted right.
        const auto burst = std::fmod (t, 0.25) < 0.03 ? 0.2 * noise (random) : 0.0;
        left[i] = static_cast<float> (0.3 * chord + bass + burst);
        right[i] = static_cast<float> (0.25 * chord + bass - burst);
    }
}
