/*
 * Gives tests read and write access to a VellamorEditor's private animation state, children, looks
 * and art kit by returning references to its members, so a test can set state directly instead of
 * waiting for timer ticks. pose writes each shown value together with its drawn counterpart and
 * zeroes the bag velocity, so the next paint shows that pose with nothing left to animate. The
 * inspector holds only a reference, so the editor must outlive it.
 */
#pragma once

#include "editor/VellamorEditor.h"

/** White-box access to an editor's private state for the tests: the
    animation state, the children and looks, and the kit.
*/
class VellamorEditorInspector
{
public:
    explicit VellamorEditorInspector (VellamorEditor& e)
        : editor (e)
    {
    }

    float& shownTilt() { return editor.shownTilt; }
    float& drawnTilt() { return editor.drawnTilt; }
    int& faceIndex() { return editor.faceIndex; }
    int& drawnFace() { return editor.drawnFace; }
    float& bagAngle() { return editor.bagAngle; }
    float& bagVelocity() { return editor.bagVelocity; }
    float& drawnBagAngle() { return editor.drawnBagAngle; }
    bool& atEnd() { return editor.atEnd; }
    float& levelEnvelope() { return editor.levelEnvelope; }
    float& levelAverage() { return editor.levelAverage; }
    double& sceneTime() { return editor.sceneTime; }
    double& lastKickTime() { return editor.lastKickTime; }
    int& lastBlockCount() { return editor.lastBlockCount; }
    int& idleTicks() { return editor.idleTicks; }
    double& lastTickMs() { return editor.lastTickMs; }

    float takeTimeStep (double nowMs) { return editor.takeTimeStep (nowMs); }

    qk::Knob& knob() { return editor.knob; }
    qk::DevReadout& readout() { return editor.readout; }
    VellamorEditor::WheelDial& wheelDial() { return editor.wheelDial; }
    juce::SliderParameterAttachment* wheelAttachment() { return editor.wheelAttachment.get(); }
    juce::Rectangle<int> markArea() const { return editor.markArea; }
    VellamorEditor::Timed& sceneTimer() { return editor.sceneTimer; }
    juce::LookAndFeel* mintLook() { return &editor.mintLook; }
    juce::LookAndFeel* blankLook() { return &editor.blankLook; }
    const qk::ArtKit& kit() const { return editor.kit; }

    /** Puts the scene at rest in this pose, as if the animation had arrived
        there and painted it.
    */
    void pose (float tilt, float bagAngleDegrees)
    {
        editor.shownTilt = editor.drawnTilt = tilt;
        /* Both face indices come from the same faceIndexFor call, so the drawn face always matches
           the shown one after a pose. */
        editor.faceIndex = editor.drawnFace = VellamorEditor::faceIndexFor (tilt, 0);
        editor.bagAngle = editor.drawnBagAngle = bagAngleDegrees;
        editor.bagVelocity = 0.0f;
        /* A tilt whose magnitude is 0.97 or more counts as at an end: pose (-0.98f, …) sets atEnd,
           while pose (0.96f, …) leaves it false. */
        editor.atEnd = std::abs (tilt) >= 0.97f;
    }

private:
    VellamorEditor& editor;
};
