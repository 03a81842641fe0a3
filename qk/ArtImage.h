#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <utility>

namespace qk
{
/** One picture of the art in up to three scale variants (1x, 2x, 3x device
    pixels per design pixel), each the PNG bytes of a resource.

    Nothing is decoded until a variant is first needed; a decoded variant is
    kept for the life of the picture. Decoding writes into the picture, and
    pictures are shared by every editor of the loaded library, so everything
    here except setVariant (which only the store calls while it is built)
    runs on the message thread alone. No locks.
*/
class ArtImage
{
public:
    ArtImage() = default;

    /** True when the picture exists and has at least one variant; the test
        every user of an optional picture makes before drawing it.
    */
    static bool isPresent (const ArtImage* image) noexcept { return image != nullptr && image->maxScale() > 0; }

    /** Hands the picture the bytes for scale 1, 2 or 3. The bytes are not
        copied: they must outlive the picture. Other scales, null bytes and
        sizes below 1 are ignored.
    */
    void setVariant (int scale, const char* data, int size) noexcept;

    /** The highest scale that has bytes; 0 when there is no variant. */
    int maxScale() const noexcept { return highestScale; }

    /** The decoded variant for a display scale in device pixels per design
        pixel: the smallest variant not below it (with a tolerance of 0.001),
        else the largest below it. Returns an invalid image when there is no
        variant or the chosen one does not decode; no other variant is tried.
    */
    const juce::Image& imageForScale (float displayScale) const;

    /** The variant at exactly this scale (0 to 3), decoded if needed. */
    const juce::Image& imageAt (int scale) const;

    /** Width and height in design pixels, from the highest variant; (0, 0)
        when there is none or it does not decode.
    */
    std::pair<int, int> naturalSize() const;

    /** Draws the whole picture into area (in the context's coordinates).
        Returns false, without decoding, for an empty area, and false when
        nothing decodes.
    */
    bool draw (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, juce::RectanglePlacement placement) const;

    /** Draws frame frameIndex (clamped) of a horizontal film strip of
        frameCount equal frames, stretched over area. Columns that the
        integer frame width leaves over at the right are never drawn.
    */
    bool drawFrame (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, int frameIndex, int frameCount) const;

    /** Draws the picture turned about the centre of area by angle radians
        (clockwise on screen), scaled so that its width spans the area's width
        and its height follows in proportion.
    */
    bool drawRotated (juce::Graphics& g, const juce::Rectangle<float>& area, float displayScale, float angleRadians) const;

private:
    struct Variant
    {
        const char* data = nullptr;
        int size = 0;

        // Filled on first use from a const method: decoding is a cache.
        mutable juce::Image image;
    };

    const juce::Image& decoded (int scale) const;
    int chooseScale (float displayScale) const noexcept;

    // Index 0 stays empty so that the index is the scale.
    std::array<Variant, 4> variants;
    int highestScale = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtImage)
};

} // namespace qk
