#pragma once

#include "processor/engine/BiquadCoefficients.h"
#include "processor/engine/Double2.h"
#include "processor/engine/ShelfDesign.h"
#include "processor/engine/SpectrumFft.h"

#include <vector>

/** Tilts the spectrum of up to two channels about a pivot that follows the
    track's K-weighted spectral centre.

    Six first-order high shelves in series (two per band, half, one and a half
    and two and a half octaves either side of the pivot) and a make-up gain.
    The pivot comes from an FFT analysis of the dry input every quarter frame.

    Pivot values are held as log2 of the frequency in Hz; tilt is in dB per
    octave, positive = brighter. All state is double precision.

    Both channels run together, left in lane 0 and right in lane 1 of a
    Double2, through the shelves, the history ring and the transform.

    Not thread-safe: its owner calls every operation from one thread at a time
    (the audio thread). Only prepare() allocates.
*/
class TiltEngine
{
public:
    TiltEngine() = default;

    /** Sizes every buffer and table for the rate, then resets. Allocates. */
    void prepare (double newSampleRate);

    /** Clears signal and analysis state; the pivot returns to 1 kHz, unknown. */
    void reset() noexcept;

    /** Processes the first one or two channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** Seeds the pivot (clamped to 40..8000 Hz); ignores non-positive or non-finite values. */
    void setPivotHz (double hz) noexcept;

    /** Jumps to a tilt in dB/oct and ends any ramp; ignores a value that is not finite. */
    void setTilt (double tilt) noexcept;

    /** Starts a 50 ms ramp towards a new tilt; an unchanged target leaves a
        running ramp alone, and a value that is not finite is ignored. */
    void setTargetTilt (double tilt) noexcept;

    bool hasPivot() const noexcept { return havePivot; }

    /** The pivot the shelves use now, as log2 Hz. */
    double getPivotLog2() const noexcept { return pivotLog2; }

    static constexpr int numBands = ShelfCoefficients::numBands;
    static constexpr int numStages = ShelfCoefficients::numStages;
    static constexpr int controlInterval = 8;
    static constexpr int numMakeupEntries = 17;

    static const double bandOffsetsOctaves[numBands];
    static const double bandWeights[numBands];
    static const double makeupTableDb[numMakeupEntries];

private:
    friend class TiltEngineInspector; // white-box access for the tests

    template <bool stereo>
    void filterRun (float* left, float* right, int numSamples) noexcept;

    void updateFilters() noexcept;
    void updateMakeupGain() noexcept;

    void prepareAnalysis();
    void analyseFrame() noexcept;
    double newestHopPeak() const noexcept;
    double weighFramePower() noexcept;

    double sampleRate = 44100.0;
    int fftSize = 0; // 0 = not prepared
    int fftOrder = 0;
    int hopSize = 0;

    // History of the dry input, N samples: left in lane 0, right in lane 1
    // (0 when only one channel is processed).
    std::vector<Double2> ring;

    std::vector<double> hannWindow;
    double windowPower = 1.0;
    SpectrumFft spectrum;
    int firstBin = 1;
    int lastBin = 0;
    std::vector<double> binLog2Hz, binWeight, averagedPower, framePower;
    BiquadCoefficients shelfStage, highPassStage;

    // The largest magnitude in either channel of each quarter of the ring,
    // quarter q holding ring[q * hopSize .. (q + 1) * hopSize).
    static constexpr int hopsPerFrame = 4;
    double hopPeak[hopsPerFrame] = {};

    int ringPos = 0;
    int hopCounter = 0;
    bool haveSpectrum = false;
    bool havePivot = false;
    bool firstUpdate = true;
    int framesAveraged = 0;
    double spectrumAlpha = 0.0;

    double pivotAlpha = 0.0;
    double pivotSlew = 0.0;
    double pivotTargetLog2 = 0.0;
    double pivotSmoothedLog2 = 0.0;
    double pivotLog2 = 0.0;

    double currentTilt = 0.0;
    double targetTilt = 0.0;
    double tiltStep = 0.0;
    int tiltStepsLeft = 0;
    int tiltRampSteps = 1;
    int controlCountdown = 0;

    double previousGain = 1.0;
    double makeupGain = 1.0;
    int gainRampPos = controlInterval;

    // The make-up gain depends on the tilt alone: kept while it stays the same.
    double makeupTilt = 0.0;
    double makeupForTilt = 1.0;
    bool haveMakeup = false;

    // rampGains[p - 1]: the gain of the p-th sample of the ramp from
    // rampFrom to rampTo, in both lanes; rebuilt only when those change.
    Double2 rampGains[controlInterval] = {};
    double rampFrom = 1.0, rampTo = 1.0;
    bool haveRamp = false;

    ShelfDesign shelfDesign;
    ShelfCoefficients shelves;
    Double2 shelfState[numStages] = {}; // per stage: the integrator state of left, right
};
