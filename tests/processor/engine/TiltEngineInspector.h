/*
 * Gives tests read-only access to a TiltEngine's private state: FFT framing, the analysis bin
 * tables, the sample ring, filter coefficients and per-stage states, ramp counters and gains. Each
 * accessor reads the engine live through a stored const reference. Values therefore reflect the
 * most recent prepare, setTilt, setTargetTilt or process call without any refresh, and tests can
 * check them against values they work out independently.
 */
#pragma once

#include "processor/engine/TiltEngine.h"

/** Read access to the engine's private state, for tests that compare its
    tables and coefficients with values worked out independently. Drives
    nothing the public interface cannot. */
class TiltEngineInspector
{
public:
    /* Keeps only a reference, so the engine must outlive the inspector. One inspector can be made
       before processing and read after it. */
    explicit TiltEngineInspector (const TiltEngine& e)
        : engine (e)
    {
    }

    int fftSize() const { return engine.fftSize; }
    int hopSize() const { return engine.hopSize; }
    double sampleRate() const { return engine.sampleRate; }
    int firstBin() const { return engine.firstBin; }
    int lastBin() const { return engine.lastBin; }
    const std::vector<double>& binLog2Hz() const { return engine.binLog2Hz; }
    const std::vector<double>& binWeight() const { return engine.binWeight; }
    /* Builds a new vector on each call from element 1 of every ring entry, in the ring's storage
       order rather than starting from ringPos. */
    std::vector<double> ringRight() const
    {
        std::vector<double> right;
        for (const auto& sample : engine.ring)
            right.push_back (sample[1]);
        return right;
    }
    const BiquadCoefficients& shelfStage() const { return engine.shelfStage; }
    const BiquadCoefficients& highPassStage() const { return engine.highPassStage; }
    double spectrumAlpha() const { return engine.spectrumAlpha; }
    int framesAveraged() const { return engine.framesAveraged; }
    bool haveSpectrum() const { return engine.haveSpectrum; }
    int tiltRampSteps() const { return engine.tiltRampSteps; }
    int tiltStepsLeft() const { return engine.tiltStepsLeft; }
    double currentTilt() const { return engine.currentTilt; }
    double pivotTargetLog2() const { return engine.pivotTargetLog2; }
    double pivotSmoothedLog2() const { return engine.pivotSmoothedLog2; }
    double makeupGain() const { return engine.makeupGain; }
    double previousGain() const { return engine.previousGain; }
    double shelfG (int k) const { return engine.shelves.G[k]; }
    double shelfK (int k) const { return engine.shelves.K[k]; }
    /* Takes the channel first and the stage second, while the engine's table is indexed stage
       first. So shelfState (1, 0) reads engine.shelfState[0][1]. */
    double shelfState (int ch, int k) const { return engine.shelfState[k][ch]; }
    int ringPos() const { return engine.ringPos; }
    int hopCounter() const { return engine.hopCounter; }
    int controlCountdown() const { return engine.controlCountdown; }
    int gainRampPos() const { return engine.gainRampPos; }

private:
    /* Const reference, so nothing can be changed through the inspector. */
    const TiltEngine& engine;
};
