#include "editor/LayerResampler.h"

#include "qk/PictureBlit.h"
#include "qk/PixelBlend.h"

#include <immintrin.h>

#include <limits>

namespace
{
// Where a picture shows is found in bands of this many rows and kept in
// cells of cellSize pixels square; a run of segmentPixels samples that reads
// none of them is neither resampled nor blended.
constexpr int bandRows = 16;
constexpr int cellSize = 8;
constexpr int segmentPixels = 64;

using juce::uint32;
using juce::uint8;

/** The column step of bilinear sampling: the pixels at p and p + 1 blended
    with the ones a row down, weighted (256 - fy, fy), fy in every lane of
    down. top * (256 - fy) + bottom * fy is at most 255 x 256, so it is
    exact in 16 bits, and so is top * 256 + (bottom - top) * fy, which wraps
    on the way but not at the end.
*/
inline __m128i blendDown (const uint8* p, int lineStride, __m128i down) noexcept
{
    const auto zero = _mm_setzero_si128();
    const auto top = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)), zero);
    const auto bottom = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p + lineStride)), zero);
    return _mm_add_epi16 (_mm_slli_epi16 (top, 8), _mm_mullo_epi16 (_mm_sub_epi16 (bottom, top), down));
}

/** Two bilinear samples, a and b, each of the four pixels at p, p + 1 and
    the same one row down, weighted (256 - fx, fx) across and (256 - fy, fy)
    down, and rounded as JUCE rounds: (sum of weight times channel + 32768)
    >> 16, exactly. downA and downB hold each sample's fy in every 16-bit
    lane, across fx of a in the low four lanes and of b in the high four.
    The two results are the low 64 bits.

    The columns (16 bits each, see blendDown) are split into high and low
    bytes so that the step across fits 16 bits too; the halves recombine into
    the exact sum before the one rounding shift.
*/
inline __m128i bilinearPair (const uint8* pa, const uint8* pb, int lineStride, __m128i downA, __m128i downB, __m128i across) noexcept
{
    const auto columnsA = blendDown (pa, lineStride, downA);
    const auto columnsB = blendDown (pb, lineStride, downB);
    const auto left = _mm_unpacklo_epi64 (columnsA, columnsB);
    const auto right = _mm_unpackhi_epi64 (columnsA, columnsB);

    const auto byteMask = _mm_set1_epi16 (0xff);
    const auto leftHigh = _mm_srli_epi16 (left, 8), rightHigh = _mm_srli_epi16 (right, 8);
    const auto leftLow = _mm_and_si128 (left, byteMask), rightLow = _mm_and_si128 (right, byteMask);
    const auto high = _mm_add_epi16 (_mm_andnot_si128 (byteMask, left), _mm_mullo_epi16 (_mm_sub_epi16 (rightHigh, leftHigh), across));
    const auto low = _mm_add_epi16 (_mm_slli_epi16 (leftLow, 8), _mm_mullo_epi16 (_mm_sub_epi16 (rightLow, leftLow), across));

    // (256 high + low + 32768) >> 16 == (high + (low >> 8) + 128) >> 8; the
    // sum stays below 65536 because the result is at most 255.
    const auto sum = _mm_add_epi16 (high, _mm_add_epi16 (_mm_srli_epi16 (low, 8), _mm_set1_epi16 (128)));
    const auto result = _mm_srli_epi16 (sum, 8);
    return _mm_packus_epi16 (result, result);
}

/** One bilinear sample at (hiResX, hiResY), whose four pixels lie inside
    the picture at p.
*/
inline uint32 bilinearOne (const uint8* p, int lineStride, int hiResX, int hiResY) noexcept
{
    const auto down = _mm_set1_epi16 ((short) (hiResY & 255));
    const auto across = _mm_set1_epi16 ((short) (hiResX & 255));
    return (uint32) _mm_cvtsi128_si32 (bilinearPair (p, p, lineStride, down, down, across));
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

    return bilinearOne (pixelPointer (source, hiResX >> 8, hiResY >> 8), source.lineStride, hiResX, hiResY);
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

    The two samples' positions, weights and byte offsets are worked out side
    by side in vector registers. Inside the picture no position is negative,
    so logical shifts serve, and every offset fits 32 bits.
*/
void resamplePairsInside (const uint8* data, int lineStride, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    auto positionsX = _mm_set_epi64x (fixedX + stepX, fixedX);
    auto positionsY = _mm_set_epi64x (fixedY + stepY, fixedY);
    const auto twoStepsX = _mm_set1_epi64x (2 * stepX), twoStepsY = _mm_set1_epi64x (2 * stepY);
    const auto stride = _mm_set1_epi32 (lineStride);
    const auto lowByte = _mm_set1_epi32 (255);

    for (int x = 0; x < count; x += 2)
    {
        // (xa, xb, ya, yb) in JUCE's units of 1/256 pixel.
        const auto hiRes = _mm_castps_si128 (_mm_shuffle_ps (_mm_castsi128_ps (_mm_srli_epi64 (positionsX, 24)),
                                                             _mm_castsi128_ps (_mm_srli_epi64 (positionsY, 24)),
                                                             _MM_SHUFFLE (2, 0, 2, 0)));
        positionsX = _mm_add_epi64 (positionsX, twoStepsX);
        positionsY = _mm_add_epi64 (positionsY, twoStepsY);

        // Each weight in both 16-bit halves of its lane.
        auto weights = _mm_and_si128 (hiRes, lowByte);
        weights = _mm_or_si128 (weights, _mm_slli_epi32 (weights, 16));

        // Row times stride (ya in lane 0, yb in lane 2) plus four bytes a column.
        const auto pixels = _mm_srli_epi32 (hiRes, 8);
        const auto offsets = _mm_add_epi32 (_mm_mul_epu32 (_mm_shuffle_epi32 (pixels, _MM_SHUFFLE (3, 3, 3, 2)), stride),
                                            _mm_shuffle_epi32 (_mm_slli_epi32 (pixels, 2), _MM_SHUFFLE (1, 1, 1, 0)));

        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + x),
                          bilinearPair (data + (unsigned) _mm_cvtsi128_si32 (offsets),
                                        data + (unsigned) _mm_cvtsi128_si32 (_mm_srli_si128 (offsets, 8)),
                                        lineStride,
                                        _mm_shuffle_epi32 (weights, _MM_SHUFFLE (2, 2, 2, 2)),
                                        _mm_shuffle_epi32 (weights, _MM_SHUFFLE (3, 3, 3, 3)),
                                        _mm_shuffle_epi32 (weights, _MM_SHUFFLE (1, 1, 0, 0))));
    }
}

/** blendDown for two samples at once, a in the low 128-bit lane and b in
    the high one; down holds each one's weight in its lane.
*/
__attribute__ ((target ("avx2"))) inline __m256i quadColumns (const uint8* a, const uint8* b, int lineStride, __m256i down) noexcept
{
    const auto top = _mm256_cvtepu8_epi16 (_mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a)),
                                                               _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (b))));
    const auto bottom = _mm256_cvtepu8_epi16 (_mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a + lineStride)),
                                                                  _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (b + lineStride))));
    return _mm256_add_epi16 (_mm256_slli_epi16 (top, 8), _mm256_mullo_epi16 (_mm256_sub_epi16 (bottom, top), down));
}

/** count samples (a multiple of four) stepping from (fixedX, fixedY), all of
    whose four pixels lie inside the picture at data, four at a time with
    AVX2: the arithmetic of resamplePairsInside, each 128-bit lane working
    on two of the four samples.
*/
__attribute__ ((target ("avx2"))) void resampleQuadsInside (const uint8* data, int lineStride, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    auto positionsX = _mm256_setr_epi64x (fixedX, fixedX + stepX, fixedX + 2 * stepX, fixedX + 3 * stepX);
    auto positionsY = _mm256_setr_epi64x (fixedY, fixedY + stepY, fixedY + 2 * stepY, fixedY + 3 * stepY);
    const auto fourStepsX = _mm256_set1_epi64x (4 * stepX), fourStepsY = _mm256_set1_epi64x (4 * stepY);
    const auto lowHalves = _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6);
    const auto stride = _mm_set1_epi32 (lineStride);
    const auto lowByte = _mm_set1_epi32 (255);
    const auto byteMask = _mm256_set1_epi16 (0xff);
    const auto half = _mm256_set1_epi16 (128);

    // Lane 0 of the vertical step works on samples 0 and 2, lane 1 on 1
    // and 3 (see below); the results come out as 0, 2, 1, 3.
    const auto downOf0And1 = _mm256_setr_epi32 (0, 0, 0, 0, 1, 1, 1, 1);
    const auto downOf2And3 = _mm256_setr_epi32 (2, 2, 2, 2, 3, 3, 3, 3);
    const auto acrossOrder = _mm256_setr_epi32 (0, 0, 2, 2, 1, 1, 3, 3);
    const auto inOrder = _mm256_setr_epi32 (0, 4, 1, 5, 0, 4, 1, 5);

    for (int x = 0; x < count; x += 4)
    {
        const auto hiResX = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_srli_epi64 (positionsX, 24), lowHalves));
        const auto hiResY = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_srli_epi64 (positionsY, 24), lowHalves));
        positionsX = _mm256_add_epi64 (positionsX, fourStepsX);
        positionsY = _mm256_add_epi64 (positionsY, fourStepsY);

        const auto offsets = _mm_add_epi32 (_mm_mullo_epi32 (_mm_srli_epi32 (hiResY, 8), stride), _mm_slli_epi32 (_mm_srli_epi32 (hiResX, 8), 2));
        const auto* p0 = data + (unsigned) _mm_cvtsi128_si32 (offsets);
        const auto* p1 = data + (unsigned) _mm_extract_epi32 (offsets, 1);
        const auto* p2 = data + (unsigned) _mm_extract_epi32 (offsets, 2);
        const auto* p3 = data + (unsigned) _mm_extract_epi32 (offsets, 3);

        // Each weight in both 16-bit halves of its lane.
        auto fx = _mm_and_si128 (hiResX, lowByte);
        auto fy = _mm_and_si128 (hiResY, lowByte);
        fx = _mm_or_si128 (fx, _mm_slli_epi32 (fx, 16));
        fy = _mm_or_si128 (fy, _mm_slli_epi32 (fy, 16));

        const auto columnsOf0And1 = quadColumns (p0, p1, lineStride, _mm256_permutevar8x32_epi32 (_mm256_castsi128_si256 (fy), downOf0And1));
        const auto columnsOf2And3 = quadColumns (p2, p3, lineStride, _mm256_permutevar8x32_epi32 (_mm256_castsi128_si256 (fy), downOf2And3));
        const auto left = _mm256_unpacklo_epi64 (columnsOf0And1, columnsOf2And3);
        const auto right = _mm256_unpackhi_epi64 (columnsOf0And1, columnsOf2And3);
        const auto across = _mm256_permutevar8x32_epi32 (_mm256_castsi128_si256 (fx), acrossOrder);

        const auto leftHigh = _mm256_srli_epi16 (left, 8), rightHigh = _mm256_srli_epi16 (right, 8);
        const auto leftLow = _mm256_and_si256 (left, byteMask), rightLow = _mm256_and_si256 (right, byteMask);
        const auto high = _mm256_add_epi16 (_mm256_andnot_si256 (byteMask, left), _mm256_mullo_epi16 (_mm256_sub_epi16 (rightHigh, leftHigh), across));
        const auto low = _mm256_add_epi16 (_mm256_slli_epi16 (leftLow, 8), _mm256_mullo_epi16 (_mm256_sub_epi16 (rightLow, leftLow), across));
        const auto sum = _mm256_add_epi16 (high, _mm256_add_epi16 (_mm256_srli_epi16 (low, 8), half));
        const auto packed = _mm256_packus_epi16 (_mm256_srli_epi16 (sum, 8), _mm256_setzero_si256());

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (packed, inOrder)));
    }
}

bool wideVectorsAllowed = true;

/** count samples stepping from (fixedX, fixedY), all of whose four pixels
    lie inside the picture: four at a time with AVX2 where the machine has
    it, then two at a time, then the last one alone.
*/
void resampleInside (const juce::Image::BitmapData& source, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    static const auto hasAvx2 = __builtin_cpu_supports ("avx2") != 0;
    const auto quads = hasAvx2 && wideVectorsAllowed ? count & ~3 : 0;

    if (quads > 0)
        resampleQuadsInside (source.data, source.lineStride, fixedX, fixedY, stepX, stepY, out, quads);

    const auto paired = (count - quads) & ~1;

    if (paired > 0)
        resamplePairsInside (source.data, source.lineStride, fixedX + quads * stepX, fixedY + quads * stepY, stepX, stepY, out + quads, paired);

    if (quads + paired < count)
    {
        const auto last = count - 1;
        out[last] = sample (source, (int) ((fixedX + last * stepX) >> 24), (int) ((fixedY + last * stepY) >> 24), true);
    }
}
} // namespace

void LayerResampler::allowWideVectors (bool allowed) noexcept
{
    wideVectorsAllowed = allowed;
}

bool LayerResampler::resampleSegment (const juce::Image::BitmapData& source, const Coverage& coverage, juce::int64 fixedX, juce::int64 fixedY, juce::int64 stepX, juce::int64 stepY, uint32* out, int count) noexcept
{
    const auto maxX = source.width - 1, maxY = source.height - 1;
    const auto lastX = fixedX + (count - 1) * stepX, lastY = fixedY + (count - 1) * stepY;

    // The source pixels the samples read, with a pixel more on every side
    // for the rounding.
    const auto read = juce::Rectangle<int>::leftTopRightBottom ((int) (juce::jmin (fixedX, lastX) >> 32) - 1,
                                                                (int) (juce::jmin (fixedY, lastY) >> 32) - 1,
                                                                (int) (juce::jmax (fixedX, lastX) >> 32) + 3,
                                                                (int) (juce::jmax (fixedY, lastY) >> 32) + 3);

    if (! coverage.showsWithin (read))
        return false;

    // The samples lie on a line, so when its ends lie inside, all do: they
    // are resampled without any edge checks.
    if (isInside ((int) (fixedX >> 24), (int) (fixedY >> 24), maxX, maxY) && isInside ((int) (lastX >> 24), (int) (lastY >> 24), maxX, maxY))
    {
        resampleInside (source, fixedX, fixedY, stepX, stepY, out, count);
        return true;
    }

    // Near the picture's edges: one at a time, each checked.
    for (int x = 0; x < count; ++x, fixedX += stepX, fixedY += stepY)
    {
        const auto hiResX = (int) (fixedX >> 24), hiResY = (int) (fixedY >> 24);
        out[x] = sample (source, hiResX, hiResY, isInside (hiResX, hiResY, maxX, maxY));
    }

    return true;
}

bool LayerResampler::draw (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& pictureToContext)
{
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB)
        return false;

    const qk::SoftwareCanvas canvas (g);

    // Bilinear sampling is the default quality's; any other is left to JUCE.
    if (! canvas.isValid() || canvas.resamplingQuality() != juce::Graphics::mediumResamplingQuality)
        return false;

    // The loops read JUCE's own software pixels, four bytes each.
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);

    if (source.pixelStride != 4)
        return false;

    const auto pictureToPixels = pictureToContext.followedBy (canvas.contextToPixels());
    const auto& coverage = coverageOf (picture);

    if (pictureToPixels.isSingularity() || coverage.bounds.isEmpty())
        return true;

    // JUCE copies a picture that is only shifted, by less than an eighth of
    // a pixel from whole ones, without resampling it.
    if (qk::blitShiftedPicture (canvas, picture, pictureToPixels))
        return true;

    // Bilinear reads one source pixel past what shows; a pixel more on the
    // screen covers the rounding.
    const auto& dest = canvas.pixels();
    const auto area = coverage.bounds.expanded (1)
                          .toFloat()
                          .transformedBy (pictureToPixels)
                          .getSmallestIntegerContainer()
                          .expanded (1)
                          .getIntersection (canvas.clipBounds())
                          .getIntersection ({ dest.width, dest.height });

    if (area.isEmpty())
        return true;

    auto table = canvas.clipWithin (area);

    // A picture that shows up to its outline gets JUCE's anti-aliased
    // outline; one with a transparent border needs none, since the samples
    // past its edge are transparent too.
    if (! picture.getBounds().reduced (1).contains (coverage.bounds))
        table.clipToEdgeTable (juce::EdgeTable (area, coverage.outline, pictureToPixels));

    const auto pixelsToPicture = pictureToPixels.inverted();

    // Source positions in JUCE's units: 1/256 pixel, less half a pixel, so
    // the whole part names the top-left pixel of the four and the low byte
    // is the weight of the next. They step along a row in 64-bit fixed point
    // with 24 more fraction bits, which drifts by far less than one unit;
    // every row starts from its column 0, so a pixel's position does not
    // depend on where its run begins.
    constexpr double fraction = 16777216.0;
    const auto toFixed = [] (double hiRes)
    { return (juce::int64) std::floor (hiRes * fraction); };

    const auto stepX = toFixed (256.0 * pixelsToPicture.mat00);
    const auto stepY = toFixed (256.0 * pixelsToPicture.mat10);
    auto row = std::numeric_limits<int>::min();
    juce::int64 rowX = 0, rowY = 0;

    qk::SoftwareCanvas::forEachRun (table, [&] (int y, int x, int width, int level)
                                    {
                                        if (y != row)
                                        {
                                            row = y;
                                            const auto centreY = (double) y + 0.5;
                                            rowX = toFixed (256.0 * (pixelsToPicture.mat00 * 0.5 + pixelsToPicture.mat01 * centreY + pixelsToPicture.mat02) - 128.0);
                                            rowY = toFixed (256.0 * (pixelsToPicture.mat10 * 0.5 + pixelsToPicture.mat11 * centreY + pixelsToPicture.mat12) - 128.0);
                                        }

                                        auto* to = reinterpret_cast<uint32*> (dest.getPixelPointer (x, y));

                                        for (int done = 0; done < width; done += segmentPixels)
                                        {
                                            const auto count = juce::jmin (segmentPixels, width - done);
                                            const auto column = x + done;
                                            uint32 samples[segmentPixels];

                                            if (resampleSegment (source, coverage, rowX + column * stepX, rowY + column * stepY, stepX, stepY, samples, count))
                                                qk::blendPixels (to + done, samples, count, level);
                                        } });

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
