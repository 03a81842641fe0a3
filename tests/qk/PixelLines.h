#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Where along one row or column of a rendered picture the pixels that pass
    a test begin and end, to measure drawn shapes.
*/
namespace PixelLines
{
/** From the first passing pixel's left (or top) edge to the last passing
    pixel's right (or bottom) edge; empty when no pixel passes.
*/
struct Span
{
    int first = -1;
    int last = -1;

    bool isEmpty() const noexcept { return first < 0; }
    float start() const noexcept { return (float) first; }
    float end() const noexcept { return (float) (last + 1); }
};

using PixelTest = std::function<bool (juce::Colour)>;

Span alongRow (const juce::Image& image, int y, const PixelTest& passes);
Span alongColumn (const juce::Image& image, int x, const PixelTest& passes);

/** True for opaque pixels within tolerance of colour in red, green and blue. */
PixelTest near (juce::Colour colour, int tolerance);

/** True for pixels whose alpha is at least this. */
PixelTest alphaAtLeast (int alpha);
} // namespace PixelLines
