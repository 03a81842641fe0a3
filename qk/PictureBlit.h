#pragma once

#include "qk/SoftwareCanvas.h"

namespace qk
{
/** Draws picture through transform as g.drawImageTransformed (picture,
    transform) does, pixel for pixel. Where JUCE's software renderer would
    only shift the picture by whole pixels, the picture is blended straight
    into the renderer's pixels many at a time; otherwise JUCE draws it.
*/
void drawPicture (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& transform);

/** Blends picture into canvas and returns true when the renderer would
    only shift it by whole pixels through pictureToPixels (the picture's
    pixels to the canvas's); otherwise draws nothing and returns false.
    ARGB and RGB pictures only; false for others.
*/
bool blitShiftedPicture (const SoftwareCanvas& canvas, const juce::Image& picture, const juce::AffineTransform& pictureToPixels);
} // namespace qk
