#include "editor/LayerResampler.h"

#include <emmintrin.h>

namespace
{
// Rows are resampled in bands of this many; a band outside the clip is left
// as it was, since the blit never reads it.
constexpr int bandRows = 16;

using juce::uint32;
using juce::uint8;

/** The four pixels at p, p + 1 and the same one row down, weighted by
    (256 - fx, fx) across and (256 - fy, fy) down, rounded as JUCE rounds:
    (sum of weight times channel + 32768) >> 16, exactly.

    The vertical step fits 16 bits (at most 255 x 256). Its result is split
    into high and low bytes so the horizontal step fits too; the two halves
    recombine into the exact 24-bit sum before the one rounding shift.
*/
inline uint32 bilinear (const uint8* p, int lineStride, int fx, int fy) noexcept
{
    const auto zero = _mm_setzero_si128();
    const auto top = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)), zero);
    const auto bottom = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p + lineStride)), zero);
    const auto column = _mm_add_epi16 (_mm_mullo_epi16 (top, _mm_set1_epi16 ((short) (256 - fy))),
                                       _mm_mullo_epi16 (bottom, _mm_set1_epi16 ((short) fy)));

    const auto across = _mm_setr_epi16 ((short) (256 - fx), (short) (256 - fx), (short) (256 - fx), (short) (256 - fx),
                                        (short) fx, (short) fx, (short) fx, (short) fx);
    auto high = _mm_mullo_epi16 (_mm_srli_epi16 (column, 8), across);
    auto low = _mm_mullo_epi16 (_mm_and_si128 (column, _mm_set1_epi16 (0xff)), across);
    high = _mm_add_epi16 (high, _mm_srli_si128 (high, 8));
    low = _mm_add_epi16 (low, _mm_srli_si128 (low, 8));

    // (256 high + low + 32768) >> 16 == (high + (low >> 8) + 128) >> 8; the
    // sum stays below 65536 because the result is at most 255.
    const auto sum = _mm_add_epi16 (high, _mm_add_epi16 (_mm_srli_epi16 (low, 8), _mm_set1_epi16 (128)));
    const auto result = _mm_srli_epi16 (sum, 8);
    return (uint32) _mm_cvtsi128_si32 (_mm_packus_epi16 (result, result));
}

/** Two pixels weighted by (256 - f, f), rounded as JUCE rounds at an edge. */
inline uint32 linear (const uint8* a, const uint8* b, int f) noexcept
{
    uint32 result = 0;

    for (int channel = 0; channel < 4; ++channel)
        result |= ((128u + (uint32) a[channel] * (uint32) (256 - f) + (uint32) b[channel] * (uint32) f) >> 8) << (8 * channel);

    return result;
}

inline uint32 pixelAt (const juce::Image::BitmapData& source, int x, int y) noexcept
{
    return *reinterpret_cast<const uint32*> (source.getPixelPointer (x, y));
}

/** A sample within half a pixel of the picture's outer rows or columns:
    JUCE interpolates along the edge, or takes the corner pixel.
*/
uint32 edgeSample (const juce::Image::BitmapData& source, int hiResX, int hiResY) noexcept
{
    const auto maxX = source.width - 1, maxY = source.height - 1;
    auto x = hiResX >> 8, y = hiResY >> 8;

    if (juce::isPositiveAndBelow (x, maxX))
    {
        const auto row = y < 0 ? 0 : maxY;
        return linear (source.getPixelPointer (x, row), source.getPixelPointer (x + 1, row), hiResX & 255);
    }

    if (juce::isPositiveAndBelow (y, maxY))
    {
        const auto column = x < 0 ? 0 : maxX;
        return linear (source.getPixelPointer (column, y), source.getPixelPointer (column, y + 1), hiResY & 255);
    }

    return pixelAt (source, juce::jlimit (0, maxX, x), juce::jlimit (0, maxY, y));
}

/** JUCE's test for a transform it draws as a plain copy: a shift alone,
    whose fractions, in its 1/256 pixel units, are below 32.
*/
bool isNearlyWholeShift (const juce::AffineTransform& t) noexcept
{
    constexpr float tolerance = 0.002f;

    if (std::abs (t.mat01) >= tolerance || std::abs (t.mat10) >= tolerance || std::abs (t.mat00 - 1.0f) >= tolerance || std::abs (t.mat11 - 1.0f) >= tolerance)
        return false;

    const auto x = (int) (t.getTranslationX() * 256.0f);
    const auto y = (int) (t.getTranslationY() * 256.0f);
    return ((x | y) & 224) == 0;
}
} // namespace

void LayerResampler::resampleRows (const juce::Image::BitmapData& source, const juce::AffineTransform& destToSource, const juce::Image::BitmapData& dest, int firstRow, int numRows)
{
    jassert (source.pixelFormat == juce::Image::ARGB && dest.pixelFormat == juce::Image::ARGB);

    const auto maxX = source.width - 1, maxY = source.height - 1;

    // Source positions in JUCE's units: 1/256 pixel, less half a pixel, so
    // the whole part names the top-left pixel of the four and the low byte
    // is the weight of the next. They step along a row in 64-bit fixed point
    // with 24 more fraction bits, which drifts by far less than one unit.
    constexpr double fraction = 16777216.0;
    const auto toFixed = [] (double hiRes)
    { return (juce::int64) std::floor (hiRes * fraction); };

    const auto stepX = toFixed (256.0 * destToSource.mat00);
    const auto stepY = toFixed (256.0 * destToSource.mat10);

    for (int row = firstRow; row < firstRow + numRows; ++row)
    {
        const auto centreY = (double) row + 0.5;
        auto fixedX = toFixed (256.0 * (destToSource.mat00 * 0.5 + destToSource.mat01 * centreY + destToSource.mat02) - 128.0);
        auto fixedY = toFixed (256.0 * (destToSource.mat10 * 0.5 + destToSource.mat11 * centreY + destToSource.mat12) - 128.0);
        auto* out = reinterpret_cast<uint32*> (dest.getLinePointer (row));

        for (int x = 0; x < dest.width; ++x, fixedX += stepX, fixedY += stepY)
        {
            const auto hiResX = (int) (fixedX >> 24);
            const auto hiResY = (int) (fixedY >> 24);
            const auto pixelX = hiResX >> 8, pixelY = hiResY >> 8;

            if (juce::isPositiveAndBelow (pixelX, maxX) && juce::isPositiveAndBelow (pixelY, maxY))
                out[x] = bilinear (source.getPixelPointer (pixelX, pixelY), source.lineStride, hiResX & 255, hiResY & 255);
            else
                out[x] = edgeSample (source, hiResX, hiResY);
        }
    }
}

bool LayerResampler::draw (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& pictureToContext)
{
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
        return false;

    if (pictureToContext.isSingularity())
        return true;

    // JUCE copies a picture that is only shifted, by less than an eighth of
    // a pixel from whole ones, without resampling it.
    if (isNearlyWholeShift (pictureToContext))
    {
        g.drawImageTransformed (picture, pictureToContext);
        return true;
    }

    const auto shows = showingBoundsOf (picture);

    if (shows.isEmpty())
        return true;

    // Bilinear reads one source pixel past what shows; a pixel more on the
    // screen covers the rounding.
    const auto area = shows.expanded (1)
                          .toFloat()
                          .transformedBy (pictureToContext)
                          .getSmallestIntegerContainer()
                          .expanded (1)
                          .getIntersection (g.getClipBounds());

    if (area.isEmpty())
        return true;

    if (scratch.getWidth() < area.getWidth() || scratch.getHeight() < area.getHeight())
        scratch = juce::Image (juce::Image::ARGB,
                               juce::jmax (scratch.getWidth(), area.getWidth()),
                               juce::jmax (scratch.getHeight(), area.getHeight()),
                               false,
                               juce::SoftwareImageType());

    {
        const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData dest (scratch, 0, 0, area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
        const auto scratchToPicture = juce::AffineTransform::translation ((float) area.getX(), (float) area.getY())
                                          .followedBy (pictureToContext.inverted());

        for (int top = 0; top < area.getHeight(); top += bandRows)
        {
            const auto rows = juce::jmin (bandRows, area.getHeight() - top);

            if (g.clipRegionIntersects ({ area.getX(), area.getY() + top, area.getWidth(), rows }))
                resampleRows (source, scratchToPicture, dest, top, rows);
        }
    }

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);

    // A picture that shows up to its outline gets JUCE's anti-aliased
    // outline; one with a transparent border needs none, since the samples
    // past its edge are transparent too.
    if (! picture.getBounds().reduced (1).contains (shows))
    {
        juce::Path outline;
        outline.addRectangle (picture.getBounds());
        g.reduceClipRegion (outline, pictureToContext);
    }

    g.drawImageAt (scratch, area.getX(), area.getY());
    return true;
}

juce::Rectangle<int> LayerResampler::showingBoundsOf (const juce::Image& picture)
{
    const auto found = showingBounds.find (picture.getPixelData());

    if (found != showingBounds.end())
        return found->second;

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelPointer (x, y)[juce::PixelARGB::indexA] != 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    const auto bounds = right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    return showingBounds[picture.getPixelData()] = bounds;
}
