/*
 * Holds one picture as up to three PNG variants and draws it. setVariant records a variant's bytes
 * and raises highestScale. imageForScale picks a variant through chooseScale, and decoded turns it
 * into an image and keeps it in the variant's mutable field. The three draw methods all go through
 * imageForScale. No variant, undecodable bytes, an empty area or a bad frame count end in an
 * invalid image or a false return.
 */
#include "qk/ArtImage.h"

#include "qk/PictureBlit.h"

#include <cmath>

namespace qk
{
namespace
{
// A function-local static, so every miss hands out a reference to one invalid image that outlives
// any caller holding it.
const juce::Image& emptyImage()
{
    static const juce::Image empty;
    return empty;
}

// Written as a negation so that a NaN width or height also counts as empty, since every comparison
// with NaN is false.
bool isEmptyArea (const juce::Rectangle<float>& area) noexcept
{
    return ! (area.getWidth() > 0.0f && area.getHeight() > 0.0f);
}
} // namespace

void ArtImage::setVariant (int scale, const char* data, int size) noexcept
{
    if (scale < 1 || scale > 3 || data == nullptr || size <= 0)
        return;

    variants[(size_t) scale].data = data;
    variants[(size_t) scale].size = size;
    // highestScale only grows, so it is the largest scale ever given bytes.
    highestScale = juce::jmax (highestScale, scale);
}

const juce::Image& ArtImage::decoded (int scale) const
{
    // Scale 0 passes this check and reads slot 0, which never gets bytes, so it returns that
    // slot's invalid image.
    if (scale < 0 || scale > 3)
        return emptyImage();

    auto& variant = variants[(size_t) scale];

    // A variant whose bytes do not decode stays invalid and is tried again
    // on the next request.
    if (! variant.image.isValid() && variant.data != nullptr)
        variant.image = juce::ImageFileFormat::loadFrom (variant.data, (size_t) variant.size);

    return variant.image;
}

int ArtImage::chooseScale (float displayScale) const noexcept
{
    // The tolerance keeps a display scale of 1.001 or 2.001 (rounding noise
    // of a 1x or 2x screen) on the smaller variant. NaN and anything up to 1
    // want scale 1.
    const auto wanted = std::ceil (displayScale - 0.001f);
    // The wanted scale is clamped to 1..3, so a display scale of 5.0 asks for 3.
    const auto want = wanted >= 3.0f ? 3 : (wanted >= 2.0f ? 2 : 1);

    // Searches upward first: want 2 with only 1x and 3x present returns 3, and with only 1x
    // present the downward loop returns 1.
    for (auto s = want; s <= 3; ++s)
        if (variants[(size_t) s].data != nullptr)
            return s;

    for (auto s = want - 1; s >= 1; --s)
        if (variants[(size_t) s].data != nullptr)
            return s;

    // Only reached when no slot from 1 to 3 has bytes.
    return 0;
}

const juce::Image& ArtImage::imageForScale (float displayScale) const
{
    if (highestScale == 0)
        return emptyImage();

    const auto scale = chooseScale (displayScale);
    return scale > 0 ? decoded (scale) : emptyImage();
}

const juce::Image& ArtImage::imageAt (int scale) const
{
    return decoded (scale);
}

std::pair<int, int> ArtImage::naturalSize() const
{
    if (highestScale == 0)
        return { 0, 0 };

    const auto& image = decoded (highestScale);

    if (! image.isValid())
        return { 0, 0 };

    // A 3x variant of 300 by 150 pixels gives 100 by 50 design pixels; integer division drops the
    // remainder of odd sizes.
    return { image.getWidth() / highestScale, image.getHeight() / highestScale };
}

bool ArtImage::draw (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, juce::RectanglePlacement placement) const
{
    if (isEmptyArea (area))
        return false;

    const auto& image = imageForScale (displayScale);

    if (! image.isValid())
        return false;

    // The fit maps the image's device-pixel bounds onto area, so a 2x image is shrunk by the
    // factor its pixels were enlarged.
    drawPicture (g, image, placement.getTransformToFit (image.getBounds().toFloat(), area));
    return true;
}

bool ArtImage::drawFrame (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, int frameIndex, int frameCount) const
{
    if (isEmptyArea (area) || frameCount < 1)
        return false;

    const auto& image = imageForScale (displayScale);

    if (! image.isValid())
        return false;

    const auto frameWidth = image.getWidth() / frameCount;

    // More frames than pixel columns gives a width of 0, e.g. 3 frames in a 2 px wide strip.
    if (frameWidth <= 0)
        return false;

    // Out-of-range indices are clamped: index 7 of 4 frames draws frame 3, and -1 draws frame 0.
    const auto index = juce::jlimit (0, frameCount - 1, frameIndex);
    const auto frame = image.getClippedImage ({ index * frameWidth, 0, frameWidth, image.getHeight() });

    drawPicture (g, frame, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (frame.getBounds().toFloat(), area));
    return true;
}

bool ArtImage::drawRotated (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, float angleRadians) const
{
    if (isEmptyArea (area))
        return false;

    const auto& image = imageForScale (displayScale);

    if (! image.isValid() || image.getWidth() <= 0)
        return false;

    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    // The scale comes from the width alone: a 200 by 100 image in a 50 by 50 area is drawn 50 by
    // 25.
    const auto k = area.getWidth() / imageWidth;

    // The image centre is moved to the origin first, so scaling and rotation happen about the
    // picture's centre before it is moved to the area's centre.
    const auto transform = juce::AffineTransform::translation (-0.5f * imageWidth, -0.5f * imageHeight)
                               .scaled (k)
                               .rotated (angleRadians)
                               .translated (area.getCentre());

    // Restores the caller's resampling quality once the draw is done.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, transform, false);
    return true;
}

} // namespace qk
