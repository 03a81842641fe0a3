#pragma once

#include <juce_graphics/juce_graphics.h>

/** Comparing a rendered picture with a reference picture kept in the source
    tree, for the suites that render (each with its own folders and limits).
*/
namespace ReferenceImage
{
struct Check
{
    /** Where the references lie, as <name>.png. */
    juce::File referenceFolder;

    /** Where <name>-actual.png and <name>-difference.png go when a picture
        does not match.
    */
    juce::File failureFolder;

    /** A pixel differs when one of its channels is off by more than this
        (anti-aliasing on another machine moves channels by a few steps).
    */
    int channelTolerance = 8;

    /** The share of pixels that may differ (text may move by a pixel with
        another rasteriser build).
    */
    double allowedShare = 0.0;

    /** Whether references are written with an alpha channel even from opaque
        pictures, so that a suite's references keep the form they have.
    */
    bool alphaInReferences = false;
};

/** An empty text when the picture matches reference <name>; otherwise why
    not, with the actual picture (and, if the sizes agree, the difference
    picture) written to the failure folder. With VELLAMOR_UPDATE_REFERENCES=1
    in the environment the reference is written from the picture instead,
    and the picture matches.
*/
juce::String compare (const juce::Image& actual, const juce::String& name, const Check& check);

/** Writes the picture to file as a PNG, replacing what was there and making
    the folder if need be; false if it could not.
*/
bool writePng (const juce::Image& picture, const juce::File& file);
} // namespace ReferenceImage
