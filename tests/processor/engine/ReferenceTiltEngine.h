#pragma once

#include "processor/engine/BiquadCoefficients.h"

#include <complex>
#include <vector>

/** The tilt engine written out operation by operation, slowly and without
    any shortcut: one complex radix-2 transform through std::complex, every
    shelf redesigned on every control step with the library's pow, exp2 and
    tan, each channel filtered on its own.

    The optimised TiltEngine must agree with it to within rounding: the same
    pivot, the same coefficients and the same audio, bit for bit at zero tilt.
    Keep it literal; it is the yardstick, not a second product.
*/
class ReferenceTiltEngine
{
public:
    ReferenceTiltEngine() = default;

    /** Sizes every buffer and table for the rate, then resets. Allocates. */
    void prepare (double newSampleRate);

    /** Clears signal and analysis state; the pivot returns to 1 kHz, unknown. */
    void reset() noexcept;

    /** Processes the first one or two channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** Seeds the pivot (clamped to 40..8000 Hz); ignores non-positive or non-finite values. */
    void setPivotHz (double hz) noexcept;

    /** Jumps to a tilt in dB/oct and ends any ramp. */
    void setTilt (double tilt) noexcept;

    /** Starts a 50 ms ramp towards a new tilt; an unchanged target leaves a running ramp alone. */
    void setTargetTilt (double tilt) noexcept;

    bool hasPivot() const noexcept { return havePivot; }

    // State the equivalence tests compare.
    double getPivotTargetLog2() const noexcept { return pivotTargetLog2; }
    double getShelfG (int stage) const noexcept { return shelfG[stage]; }
    double getShelfK (int stage) const noexcept { return shelfK[stage]; }
    double getMakeupGain() const noexcept { return makeupGain; }
    int getFramesAveraged() const noexcept { return framesAveraged; }

    /** The pivot the shelves use now, as log2 Hz. */
    double getPivotLog2() const noexcept { return pivotLog2; }

    static constexpr int numBands = 3;
    static constexpr int numStages = 2 * numBands;
    static constexpr int controlInterval = 8;
    static constexpr int numMakeupEntries = 17;

    static const double bandOffsetsOctaves[numBands];
    static const double bandWeights[numBands];
    static const double makeupTableDb[numMakeupEntries];

private:
    void updateFilters() noexcept;
    void designShelves() noexcept;
    void updateMakeupGain() noexcept;

    void prepareAnalysis();
    void analyseFrame() noexcept;
    void performFft() noexcept;

    double sampleRate = 44100.0;
    int fftSize = 0; // 0 = not prepared
    int fftOrder = 0;
    int hopSize = 0;

    std::vector<double> ringLeft, ringRight;

    std::vector<double> hannWindow;
    double windowPower = 1.0;
    std::vector<std::complex<double>> fftBuffer;
    std::vector<std::complex<double>> twiddles;
    std::vector<int> bitReverse;
    int firstBin = 1;
    int lastBin = 0;
    std::vector<double> binLog2Hz, binWeight, averagedPower, framePower;
    BiquadCoefficients shelfStage, highPassStage;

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

    double shelfG[numStages] = {};
    double shelfK[numStages] = {};
    double shelfState[2][numStages] = {};
};
