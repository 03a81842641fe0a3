#pragma once

#include <vector>

/** Stereo material whose spectral centre keeps moving, so the pivot follower
    and the shelf design work on every control step as they do on music:
    a chord of harmonic tones sweeping up and down, a bass, and noise bursts. */
struct MusicLikeMaterial
{
    std::vector<float> left, right;

    MusicLikeMaterial (double sampleRate, double seconds);
};
