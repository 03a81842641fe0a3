#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a picture shows: the parts of its pixel grid that hold anything but
    fully transparent pixels, as a union of overlapping rectangles in the
    picture's pixels.

    They are grown far enough past every pixel that shows that resampling a
    moved picture at any scale the scene draws it (down to half its size)
    reads only transparent pixels near their edges. A picture drawn through
    this as a clip therefore comes out the same to the last bit, while the
    drawing skips its empty parts. Small pictures, pictures without alpha
    and pictures that show nearly everywhere get no mask: an empty path.
*/
juce::Path findShowingArea (const juce::Image& picture);
