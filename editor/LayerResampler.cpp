#include "editor/LayerResampler.h"

#include <immintrin.h>

namespace
{
// Rows are resampled in bands of this many; a band outside the clip is left
// as it was, since the blit never reads it.
constexpr int bandRows = 16;

// Where a picture shows is kept in cells of this many pixels square; a run
// of segmentPixels samples that reads none of them is not resampled.
constexpr int cellSize = 8;
constexpr int segmentPixels = 32;

using juce::uint32;
using juce::uint8;

/** The column step of bilinear sampling: the pixels at p and p + 1 blended
    with the ones a row down, weighted (256 - fy, fy). top * (256 - fy) +
    bottom * fy is at most 255 x 256, so it is exact in 16 bits, and so is
    top * 256 + (bottom - top) * fy, which wraps on the way but not at the end.
*/
inline __m128i blendDown (const uint8* p, int lineStride, int fy) noexcept
{
    const auto zero = _mm_setzero_si128();
    const auto top = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)), zero);
    const auto bottom = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p + lineStride)), zero);
    return _mm_add_epi16 (_mm_slli_epi16 (top, 8), _mm_mullo_epi16 (_mm_sub_epi16 (bottom, top), _mm_set1_epi16 ((short) fy)));
}

/** Two bilinear samples, a and b, each of the four pixels at p, p + 1 and
    the same one row down, weighted (256 - fx, fx) across and (256 - fy, fy)
    down, and rounded as JUCE rounds: (sum of weight times channel + 32768)
    >> 16, exactly. The two results are the low 64 bits.

    The columns (16 bits each, see blendDown) are split into high and low
    bytes so that the step across fits 16 bits too; the halves recombine into
    the exact sum before the one rounding shift.
*/
inline __m128i bilinearPair (const uint8* pa, int fxa, int fya, const uint8* pb, int fxb, int fyb, int lineStride) noexcept
{
    const auto columnsA = blendDown (pa, lineStride, fya);
    const auto columnsB = blendDown (pb, lineStride, fyb);
    const auto left = _mm_unpacklo_epi64 (columnsA, columnsB);
    const auto right = _mm_unpackhi_epi64 (columnsA, columnsB);

    auto across = _mm_cvtsi32_si128 (fxa | (fxb << 16));
    across = _mm_unpacklo_epi16 (across, across);
    across = _mm_unpacklo_epi32 (across, across); // fxa four times, then fxb

    const auto byteMask = _mm_set1_epi16 (0xff);
    const auto leftHigh = _mm_srli_epi16 (left, 8), rightHigh = _mm_srli_epi16 (right, 8);
    const auto leftLow = _mm_and_si128 (left, byteMask), rightLow = _mm_and_si128 (right, byteMask);
    const auto high = _mm_add_epi16 (_mm_slli_epi16 (leftHigh, 8), _mm_mullo_epi16 (_mm_sub_epi16 (rightHigh, leftHigh), across));
    const auto low = _mm_add_epi16 (_mm_slli_epi16 (leftLow, 8), _mm_mullo_epi16 (_mm_sub_epi16 (rightLow, leftLow), across));

    // (256 high + low + 32768) >> 16 == (high + (low >> 8) + 128) >> 8; the
    // sum stays below 65536 because the result is at most 255.
    const auto sum = _mm_add_epi16 (high, _mm_add_epi16 (_mm_srli_epi16 (low, 8), _mm_set1_epi16 (128)));
    const auto result = _mm_srli_epi16 (sum, 8);
    return _mm_packus_epi16 (result, result);
}

/** Two pixels weighted by (256 - f, f), rounded as JUCE rounds at an edge. */
inline uint32 linear (const uint8* a, const uint8* b, int f) noexcept
{
    uint32 result = 0;

    for (int channel = 0; channel < 4; ++channel)
        result |= ((128u + (uint32) a[channel] * (uint32) (256 - f) + (uint32) b[channel] * (uint32) f) >> 8) << (8 * channel);

    return result;
}

inline const uint8* pixelPointer (const juce::Image::BitmapData& source, int x, int y) noexcept
{
    return source.data + y * source.lineStride + 4 * x;
}

inline uint32 pixelAt (const juce::Image::BitmapData& source, int x, int y) noexcept
{
    return *reinterpret_cast<const uint32*> (pixelPointer (source, x, y));
}

/** True when 0 <= value < limit. */
inline bool isWithin (int value, int limit) noexcept
{
    return (unsigned) value < (unsigned) limit;
}

/** A sample within half a pixel of the picture's outer rows or columns:
    JUCE interpolates along the edge, or takes the corner pixel.
*/
uint32 edgeSample (const juce::Image::BitmapData& source, int hiResX, int hiResY) noexcept
{
    const auto maxX = source.width - 1, maxY = source.height - 1;
    auto x = hiResX >> 8, y = hiResY >> 8;

    if (isWithin (x, maxX))
    {
        const auto row = y < 0 ? 0 : maxY;
        return linear (pixelPointer (source, x, row), pixelPointer (source, x + 1, row), hiResX & 255);
    }

    if (isWithin (y, maxY))
    {
        const auto column = x < 0 ? 0 : maxX;
        return linear (pixelPointer (source, column, y), pixelPointer (source, column, y + 1), hiResY & 255);
    }

    return pixelAt (source, juce::jlimit (0, maxX, x), juce::jlimit (0, maxY, y));
}

/** True when the four pixels around a sample all lie in the picture. */
inline bool isInside (int hiResX, int hiResY, int maxX, int maxY) noexcept
{
    return isWithin (hiResX >> 8, maxX) && isWithin (hiResY >> 8, maxY);
}

uint32 sample (const juce::Image::BitmapData& source, int hiResX, int hiResY, bool inside) noexcept
{
    if (! inside)
    {
        // Further out than any outline pixel reaches (a screen pixel covers
        // at most two picture pixels), a sample is never seen.
        constexpr int beyond = 128 + 4 * 256;

        if (hiResX < -beyond || hiResY < -beyond || hiResX >= 256 * source.width + beyond || hiResY >= 256 * source.height + beyond)
            return 0;

        return edgeSample (source, hiResX, hiResY);
    }

    const auto* p = pixelPointer (source, hiResX >> 8, hiResY >> 8);
    return (uint32) _mm_cvtsi128_si32 (bilinearPair (p, hiResX & 255, hiResY & 255, p, hiResX & 255, hiResY & 255, source.lineStride));
}

/** The columns of rows top to top + rows - 1 of pixels that hold a pixel
    with any alpha; empty if none does. Each row is searched from both ends
    only as far as the columns found so far.
*/
juce::Range<int> showingColumns (const juce::Image::BitmapData& pixels, int top, int rows) noexcept
{
    int left = pixels.width, right = 0;

    for (int y = top; y < top + rows; ++y)
    {
        const auto* row = reinterpret_cast<const uint32*> (pixels.getLinePointer (y));
        const auto alpha = [row] (int x)
        { return (row[x] >> (8 * juce::PixelARGB::indexA)) & 0xff; };

        for (int x = 0; x < left; ++x)
            if (alpha (x) != 0)
            {
                left = x;
                break;
            }

        for (int x = pixels.width; x > juce::jmax (right, left); --x)
            if (alpha (x - 1) != 0)
            {
                right = x;
                break;
            }
    }

    return left < right ? juce::Range<int> (left, right) : juce::Range<int>();
}

/** count samples (an even number) stepping from (fixedX, fixedY), all of
    whose four pixels lie inside the picture at data, two at a time.
*/
void resampleInsideSse2 (const uint8* data, int lineStride, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    for (int x = 0; x < count; x += 2)
    {
        const auto hiResXA = (int) (fixedX >> 24), hiResYA = (int) (fixedY >> 24);
        const auto hiResXB = (int) ((fixedX + stepX) >> 24), hiResYB = (int) ((fixedY + stepY) >> 24);
        fixedX += 2 * stepX;
        fixedY += 2 * stepY;

        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + x),
                          bilinearPair (data + (hiResYA >> 8) * lineStride + 4 * (hiResXA >> 8), hiResXA & 255, hiResYA & 255,
                                        data + (hiResYB >> 8) * lineStride + 4 * (hiResXB >> 8), hiResXB & 255, hiResYB & 255,
                                        lineStride));
    }
}

/** The same four at a time with AVX2, on machines that have it: each 128-bit
    lane runs the arithmetic of bilinearPair on two of the four.
*/
__attribute__ ((target ("avx2"))) void resampleInsideAvx2 (const uint8* data, int lineStride, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    const auto byteMask = _mm256_set1_epi16 (0xff);
    const auto half = _mm256_set1_epi16 (128);

    for (int x = 0; x < count; x += 4)
    {
        int hiResX[4], hiResY[4];

        for (int i = 0; i < 4; ++i)
        {
            hiResX[i] = (int) (fixedX >> 24);
            hiResY[i] = (int) (fixedY >> 24);
            fixedX += stepX;
            fixedY += stepY;
        }

        // The columns of samples 0 and 2, then of 1 and 3: lane 0 of each
        // holds the first, lane 1 the second.
        __m256i columns[2];

        for (int pair = 0; pair < 2; ++pair)
        {
            const auto a = pair, b = pair + 2;
            const auto* pa = data + (hiResY[a] >> 8) * lineStride + 4 * (hiResX[a] >> 8);
            const auto* pb = data + (hiResY[b] >> 8) * lineStride + 4 * (hiResX[b] >> 8);
            const auto top = _mm256_cvtepu8_epi16 (_mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pa)),
                                                                       _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pb))));
            const auto bottom = _mm256_cvtepu8_epi16 (_mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pa + lineStride)),
                                                                          _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pb + lineStride))));
            const auto down = _mm256_setr_m128i (_mm_set1_epi16 ((short) (hiResY[a] & 255)), _mm_set1_epi16 ((short) (hiResY[b] & 255)));
            columns[pair] = _mm256_add_epi16 (_mm256_slli_epi16 (top, 8), _mm256_mullo_epi16 (_mm256_sub_epi16 (bottom, top), down));
        }

        // Lane 0 now works on samples 0 and 1, lane 1 on 2 and 3.
        const auto left = _mm256_unpacklo_epi64 (columns[0], columns[1]);
        const auto right = _mm256_unpackhi_epi64 (columns[0], columns[1]);
        // Each sample's weight across, four times: 0 and 1 in lane 0, 2 and 3
        // in lane 1.
        const auto weights = _mm_packs_epi32 (_mm_setr_epi32 (hiResX[0] & 255, hiResX[1] & 255, hiResX[2] & 255, hiResX[3] & 255), _mm_setzero_si128());
        const auto doubled = _mm_unpacklo_epi16 (weights, weights);
        const auto across = _mm256_setr_m128i (_mm_unpacklo_epi32 (doubled, doubled), _mm_unpackhi_epi32 (doubled, doubled));

        const auto leftHigh = _mm256_srli_epi16 (left, 8), rightHigh = _mm256_srli_epi16 (right, 8);
        const auto leftLow = _mm256_and_si256 (left, byteMask), rightLow = _mm256_and_si256 (right, byteMask);
        const auto high = _mm256_add_epi16 (_mm256_slli_epi16 (leftHigh, 8), _mm256_mullo_epi16 (_mm256_sub_epi16 (rightHigh, leftHigh), across));
        const auto low = _mm256_add_epi16 (_mm256_slli_epi16 (leftLow, 8), _mm256_mullo_epi16 (_mm256_sub_epi16 (rightLow, leftLow), across));
        const auto sum = _mm256_add_epi16 (high, _mm256_add_epi16 (_mm256_srli_epi16 (low, 8), half));
        const auto packed = _mm256_packus_epi16 (_mm256_srli_epi16 (sum, 8), _mm256_setzero_si256());

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x),
                          _mm_unpacklo_epi64 (_mm256_castsi256_si128 (packed), _mm256_extracti128_si256 (packed, 1)));
    }
}

bool wideVectorsAllowed = true;

void resampleInside (const uint8* data, int lineStride, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    static const auto hasAvx2 = __builtin_cpu_supports ("avx2") != 0;
    (hasAvx2 && wideVectorsAllowed ? resampleInsideAvx2 : resampleInsideSse2) (data, lineStride, fixedX, fixedY, stepX, stepY, out, count);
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

void LayerResampler::allowWideVectors (bool allowed) noexcept
{
    wideVectorsAllowed = allowed;
}

void LayerResampler::resampleRows (const juce::Image::BitmapData& source, const Coverage& coverage, const juce::AffineTransform& destToSource, const juce::Image::BitmapData& dest, int firstRow, int numRows)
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

        for (int start = 0; start < dest.width; start += segmentPixels)
        {
            const auto end = juce::jmin (start + segmentPixels, dest.width);

            // The source pixels the segment's samples read, with a pixel
            // more on every side for the rounding.
            const auto lastX = fixedX + (end - start - 1) * stepX, lastY = fixedY + (end - start - 1) * stepY;
            const auto read = juce::Rectangle<int>::leftTopRightBottom ((int) (juce::jmin (fixedX, lastX) >> 32) - 1,
                                                                        (int) (juce::jmin (fixedY, lastY) >> 32) - 1,
                                                                        (int) (juce::jmax (fixedX, lastX) >> 32) + 3,
                                                                        (int) (juce::jmax (fixedY, lastY) >> 32) + 3);

            if (! coverage.showsWithin (read))
            {
                std::fill (out + start, out + end, 0u);
                fixedX += (end - start) * stepX;
                fixedY += (end - start) * stepY;
                continue;
            }

            // The samples lie on a line, so when its ends lie inside, all
            // do: a full segment is then resampled without any edge checks.
            if (end - start == segmentPixels && isInside ((int) (fixedX >> 24), (int) (fixedY >> 24), maxX, maxY) && isInside ((int) (lastX >> 24), (int) (lastY >> 24), maxX, maxY))
            {
                resampleInside (source.data, source.lineStride, fixedX, fixedY, stepX, stepY, out + start, segmentPixels);
                fixedX += segmentPixels * stepX;
                fixedY += segmentPixels * stepY;
                continue;
            }

            // Two pixels at a time where both lie inside; one at a time near
            // the picture's edges.
            for (int x = start; x < end; x += 2)
            {
                const auto hiResXA = (int) (fixedX >> 24), hiResYA = (int) (fixedY >> 24);
                fixedX += stepX;
                fixedY += stepY;
                const auto hiResXB = (int) (fixedX >> 24), hiResYB = (int) (fixedY >> 24);
                const auto hasB = x + 1 < end;

                if (hasB)
                {
                    fixedX += stepX;
                    fixedY += stepY;
                }

                const auto insideA = isInside (hiResXA, hiResYA, maxX, maxY);
                const auto insideB = hasB && isInside (hiResXB, hiResYB, maxX, maxY);

                if (insideA && insideB)
                {
                    _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + x),
                                      bilinearPair (pixelPointer (source, hiResXA >> 8, hiResYA >> 8), hiResXA & 255, hiResYA & 255,
                                                    pixelPointer (source, hiResXB >> 8, hiResYB >> 8), hiResXB & 255, hiResYB & 255,
                                                    source.lineStride));
                    continue;
                }

                out[x] = sample (source, hiResXA, hiResYA, insideA);

                if (hasB)
                    out[x + 1] = sample (source, hiResXB, hiResYB, insideB);
            }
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
    const auto& coverage = coverageOf (picture);
    const auto shows = coverage.bounds;

    if (shows.isEmpty())
        return true;

    if (isNearlyWholeShift (pictureToContext))
    {
        // Copied only where it shows; the bands are a pixel wider than that,
        // which covers JUCE's rounding of the shift.
        showing.clear();

        for (const auto& band : coverage.bands)
            showing.addWithoutMerging (band + juce::Point<float> (pictureToContext.getTranslationX(), pictureToContext.getTranslationY()).roundToInt());

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (showing);
        g.drawImageTransformed (picture, pictureToContext);
        return true;
    }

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

    if (scratch.getWidth() < area.getWidth())
        scratch = juce::Image (juce::Image::ARGB, area.getWidth(), bandRows, false, juce::SoftwareImageType());

    // A picture that shows up to its outline gets JUCE's anti-aliased
    // outline; one with a transparent border needs none, since the samples
    // past its edge are transparent too.
    const auto needsOutline = ! picture.getBounds().reduced (1).contains (shows);
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    const auto contextToPicture = pictureToContext.inverted();

    // Band by band, so that the scratch picture is still in the cache when
    // it is blitted.
    for (int top = area.getY(); top < area.getBottom(); top += bandRows)
    {
        const auto rows = juce::jmin (bandRows, area.getBottom() - top);

        if (! g.clipRegionIntersects ({ area.getX(), top, area.getWidth(), rows }))
            continue;

        juce::Range<int> columns;

        {
            const juce::Image::BitmapData band (scratch, 0, 0, area.getWidth(), rows, juce::Image::BitmapData::writeOnly);
            resampleRows (source, coverage, juce::AffineTransform::translation ((float) area.getX(), (float) top).followedBy (contextToPicture), band, 0, rows);
            columns = showingColumns (band, 0, rows);
        }

        if (columns.isEmpty())
            continue;

        // Blitting a transparent pixel costs as much as any other: the blit
        // keeps to the columns where the band shows.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area.getX() + columns.getStart(), top, columns.getLength(), rows);

        if (needsOutline)
            g.reduceClipRegion (coverage.outline, pictureToContext);

        g.drawImageAt (scratch, area.getX(), top);
    }

    return true;
}

const LayerResampler::Coverage& LayerResampler::coverageOf (const juce::Image& picture)
{
    const auto found = coverages.find (picture.getPixelData());

    if (found != coverages.end())
        return found->second;

    auto& coverage = coverages[picture.getPixelData()];
    coverage.outline.addRectangle (picture.getBounds());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    coverage.cellColumns = (pixels.width + cellSize - 1) / cellSize;
    coverage.cellRows = (pixels.height + cellSize - 1) / cellSize;
    std::vector<bool> cells ((size_t) (coverage.cellColumns * coverage.cellRows), false);

    for (int top = 0; top < pixels.height; top += bandRows)
    {
        const auto rows = juce::jmin (bandRows, pixels.height - top);
        const auto columns = showingColumns (pixels, top, rows);

        if (columns.isEmpty())
            continue;

        coverage.bounds = coverage.bounds.getUnion ({ columns.getStart(), top, columns.getLength(), rows });
        coverage.bands.add (juce::Rectangle<int> (columns.getStart(), top, columns.getLength(), rows).expanded (1));

        for (int y = top; y < top + rows; ++y)
            for (int x = columns.getStart(); x < columns.getEnd(); ++x)
                if (pixels.getPixelPointer (x, y)[juce::PixelARGB::indexA] != 0)
                    cells[(size_t) ((y / cellSize) * coverage.cellColumns + x / cellSize)] = true;
    }

    const auto stride = (size_t) coverage.cellColumns + 1;
    coverage.showingCellsAbove.assign (stride * (size_t) (coverage.cellRows + 1), 0);

    for (int row = 0; row < coverage.cellRows; ++row)
        for (int column = 0; column < coverage.cellColumns; ++column)
            coverage.showingCellsAbove[(size_t) (row + 1) * stride + (size_t) column + 1] = (cells[(size_t) (row * coverage.cellColumns + column)] ? 1 : 0) + coverage.showingCellsAbove[(size_t) row * stride + (size_t) column + 1] + coverage.showingCellsAbove[(size_t) (row + 1) * stride + (size_t) column] - coverage.showingCellsAbove[(size_t) row * stride + (size_t) column];

    return coverage;
}

bool LayerResampler::Coverage::showsWithin (juce::Rectangle<int> area) const noexcept
{
    const auto left = juce::jmax (0, area.getX() / cellSize), top = juce::jmax (0, area.getY() / cellSize);
    const auto right = juce::jmin (cellColumns, (area.getRight() - 1) / cellSize + 1), bottom = juce::jmin (cellRows, (area.getBottom() - 1) / cellSize + 1);

    if (left >= right || top >= bottom)
        return false;

    const auto sum = [this] (int column, int row)
    { return showingCellsAbove[(size_t) (row * (cellColumns + 1) + column)]; };

    return sum (right, bottom) - sum (left, bottom) - sum (right, top) + sum (left, top) > 0;
}
