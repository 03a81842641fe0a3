#include "qk/PictureBlit.h"

#include "qk/PixelBlend.h"

namespace qk
{
namespace
{
/** The renderer's test for a picture it copies without resampling: a shift
    alone, within its tolerance; at the default quality and above the shift
    must also lie within an eighth of a pixel of whole ones (its 1/256 pixel
    units below 32). The whole shift is its rounding of that one.
*/
std::optional<juce::Point<int>> wholeShiftOf (const juce::AffineTransform& t, juce::Graphics::ResamplingQuality quality) noexcept
{
    constexpr float tolerance = 0.002f;

    if (std::abs (t.mat01) >= tolerance || std::abs (t.mat10) >= tolerance || std::abs (t.mat00 - 1.0f) >= tolerance || std::abs (t.mat11 - 1.0f) >= tolerance)
        return {};

    const auto x = (int) (t.getTranslationX() * 256.0f);
    const auto y = (int) (t.getTranslationY() * 256.0f);

    if (quality != juce::Graphics::lowResamplingQuality && ((x | y) & 224) != 0)
        return {};

    return juce::Point<int> ((x + 128) >> 8, (y + 128) >> 8);
}
} // namespace

void drawPicture (juce::Graphics& g, const juce::Image& picture, const juce::AffineTransform& transform)
{
    if (! picture.isValid() || g.isClipEmpty())
        return;

    const SoftwareCanvas canvas (g);

    if (canvas.isValid() && blitShiftedPicture (canvas, picture, transform.followedBy (canvas.contextToPixels())))
        return;

    g.drawImageTransformed (picture, transform, false);
}

bool blitShiftedPicture (const SoftwareCanvas& canvas, const juce::Image& picture, const juce::AffineTransform& pictureToPixels)
{
    const auto format = picture.getFormat();

    if (format != juce::Image::ARGB && format != juce::Image::RGB)
        return false;

    const auto shift = wholeShiftOf (pictureToPixels, canvas.resamplingQuality());

    if (! shift)
        return false;

    // The loops below read JUCE's own software pixels: three bytes a pixel
    // for RGB, four for ARGB. Pictures of another layout are left to JUCE.
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    const auto opaque = format == juce::Image::RGB;

    if (source.pixelStride != (opaque ? 3 : 4))
        return false;

    const auto& dest = canvas.pixels();
    const auto area = (picture.getBounds() + *shift).getIntersection ({ dest.width, dest.height }).getIntersection (canvas.clipBounds());

    if (area.isEmpty())
        return true;

    SoftwareCanvas::forEachRun (canvas.clipWithin (area), [&] (int y, int x, int width, int level)
                                {
                                    auto* to = reinterpret_cast<juce::uint32*> (dest.getPixelPointer (x, y));
                                    const auto* from = source.getPixelPointer (x - shift->x, y - shift->y);

                                    if (! opaque)
                                    {
                                        blendPixels (to, reinterpret_cast<const juce::uint32*> (from), width, level);
                                        return;
                                    }

                                    if (level == 256)
                                    {
                                        copyOpaquePixels (to, from, width);
                                        return;
                                    }

                                    // Partly covered: blended as the opaque ARGB pixels they are.
                                    juce::uint32 converted[64];

                                    for (int done = 0; done < width; done += 64)
                                    {
                                        const auto n = juce::jmin (64, width - done);
                                        copyOpaquePixels (converted, from + 3 * done, n);
                                        blendPixels (to + done, converted, n, level);
                                    } });
    return true;
}
} // namespace qk
