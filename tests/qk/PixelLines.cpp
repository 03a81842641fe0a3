/*
 * Measures drawn shapes in a rendered image by scanning one row or column and recording the first
 * and last pixel that passes a colour test. Tests are built by near, which wants full alpha and
 * channels within a tolerance, or alphaAtLeast. Failing pixels between the two ends are not
 * detected.
 */
#include "tests/qk/PixelLines.h"

#include <cstdlib>

namespace PixelLines
{
namespace
{
Span scan (int length, const std::function<bool (int)>& passesAt)
{
    Span span;

    for (int i = 0; i < length; ++i)
    {
        if (passesAt (i))
        {
            // first is set only once, at the first passing pixel; last moves on with each pass,
            // e.g. passes at 2, 3 and 7 give first 2 and last 7.
            if (span.first < 0)
                span.first = i;

            span.last = i;
        }
    }

    return span;
}
} // namespace

Span alongRow (const juce::Image& image, int y, const PixelTest& passes)
{
    return scan (image.getWidth(), [&] (int x)
                 { return passes (image.getPixelAt (x, y)); });
}

Span alongColumn (const juce::Image& image, int x, const PixelTest& passes)
{
    return scan (image.getHeight(), [&] (int y)
                 { return passes (image.getPixelAt (x, y)); });
}

PixelTest near (juce::Colour colour, int tolerance)
{
    return [colour, tolerance] (juce::Colour pixel)
    {
        const auto close = [tolerance] (juce::uint8 a, juce::uint8 b)
        { return std::abs ((int) a - (int) b) <= tolerance; };
        // A partly transparent pixel fails whatever its colour, since alpha must be exactly 255.
        return pixel.getAlpha() == 255 && close (pixel.getRed(), colour.getRed()) && close (pixel.getGreen(), colour.getGreen()) && close (pixel.getBlue(), colour.getBlue());
    };
}

PixelTest alphaAtLeast (int alpha)
{
    return [alpha] (juce::Colour pixel)
    { return (int) pixel.getAlpha() >= alpha; };
}
} // namespace PixelLines
