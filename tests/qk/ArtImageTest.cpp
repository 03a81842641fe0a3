/*
 * Tests qk::ArtImage, a picture that holds PNG variants for display scales 1 to 3, by building
 * pictures at run time with the ArtPictures helpers and reading pixels back from small canvases.
 * Each test marks its source so a read-back pixel names its origin. Variants differ in width and
 * colour, strip columns carry their index in red, and quadrants have distinct colours. The tests
 * check which variant is drawn, when bytes are decoded, how film strip frames are cut and where a
 * turned picture lands. Lazy decoding is observed by spoiling the source bytes after a draw. A
 * variant that still draws afterwards must have been decoded earlier and kept.
 */
#include "qk/ArtImage.h"

#include "tests/qk/ArtPictures.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// The variant for scale n is a picture 10 n pixels wide, so the width of a
// returned image names the variant that was chosen.
class ScaledPicture
{
public:
    // Each scale's bytes go into pngs at the index of the scale, so the given scales must lie in 0
    // to 3. They stay there for the helper's lifetime, and spoil depends on the picture reading
    // them from there when it decodes.
    explicit ScaledPicture (std::vector<int> scales)
    {
        for (auto scale : scales)
        {
            auto& bytes = pngs[(size_t) scale];
            // Scale 2, for example, gives a 20 by 4 picture coloured cellColour (2), so both the
            // width and the colour identify the variant.
            bytes = ArtPictures::toPng (ArtPictures::makeSolid (10 * scale, 4, ArtPictures::cellColour (scale)));
            picture.setVariant (scale, static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
        }
    }

    int chosenFor (float displayScale) const
    {
        const auto& image = picture.imageForScale (displayScale);
        // An invalid image gives 0: no variant is set, or the chosen one failed to decode.
        // Otherwise 20 pixels wide reads back as scale 2.
        return image.isValid() ? image.getWidth() / 10 : 0;
    }

    /** Overwrites a variant's bytes in place: from then on they no longer
        decode, which shows whether the picture decoded them earlier.
    */
    void spoil (int scale) { pngs[(size_t) scale].fillWith (0); }

    qk::ArtImage picture;

private:
    // Four blocks cover indexes 0 to 3. Index 0 only holds bytes when a test passes scale 0, which
    // the picture refuses.
    juce::MemoryBlock pngs[4];
};

// The variant choice: the smallest variant not below the display scale
// (with a tolerance of 0.001), else the largest below it.
TEST (ArtImageVariants, ChoosesTheVariantForADisplayScale)
{
    // These check the edges of the choice: NaN is expected to pick the smallest variant and
    // infinity the largest.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        std::vector<int> scales;
        float displayScale;
        int expected;
    };

    // Tolerance trace: at 1.001 variant 1 still counts as not below the display scale, but 1.0011
    // exceeds 1 + 0.001, so variant 2 is chosen. Zero, negative and NaN scales all end on the
    // smallest variant.
    const Case cases[] = {
        { { 1, 2, 3 }, 1.0f, 1 },
        { { 1, 2, 3 }, 1.001f, 1 },
        { { 1, 2, 3 }, 1.0011f, 2 },
        { { 1, 2, 3 }, 1.25f, 2 },
        { { 1, 2, 3 }, 2.0f, 2 },
        { { 1, 2, 3 }, 2.001f, 2 },
        { { 1, 2, 3 }, 2.0011f, 3 },
        { { 1, 2, 3 }, 2.5f, 3 },
        { { 1, 2, 3 }, 3.0f, 3 },
        { { 1, 2, 3 }, 8.0f, 3 },
        { { 1, 2, 3 }, 0.0f, 1 },
        { { 1, 2, 3 }, -1.0f, 1 },
        { { 1, 2, 3 }, nan, 1 },
        { { 1, 2, 3 }, infinity, 3 },
        { { 2 }, 1.0f, 2 },
        { { 2 }, 3.0f, 2 },
        { { 1, 3 }, 2.0f, 3 }, // upwards first
        { { 1, 2 }, 3.0f, 2 }, // then downwards
        { { 3 }, 1.0f, 3 },
        { { 1 }, 3.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("display scale " + juce::String (c.displayScale) + ", variants " + juce::String ((int) c.scales.size()) + " from " + juce::String (c.scales.front()));
        ScaledPicture p (c.scales);
        // The lists ascend, so the last entry is the largest scale set, which maxScale must
        // report.
        EXPECT_EQ (p.picture.maxScale(), c.scales.back());
        EXPECT_EQ (p.chosenFor (c.displayScale), c.expected);
    }
}

TEST (ArtImageVariants, DrawUsesTheVariantForTheDisplayScale)
{
    ScaledPicture p ({ 1, 2 });

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        auto canvas = ArtPictures::makeCanvas (20, 20);
        juce::Graphics g (canvas);

        // The area is inset by 2 pixels on a 20 by 20 canvas. The centre pixel must show the
        // chosen variant's cell colour, and the corner pixel outside the area must stay
        // transparent.
        ASSERT_TRUE (p.picture.draw (g, { 2.0f, 2.0f, 16.0f, 16.0f }, (float) scale, juce::RectanglePlacement::stretchToFit));
        EXPECT_EQ (ArtPictures::cellIndexOf (canvas.getPixelAt (10, 10)), scale);
        EXPECT_EQ (canvas.getPixelAt (1, 1).getAlpha(), 0);
    }
}

// Settings the picture must refuse: scales outside 1 to 3, null bytes and
// empty sizes leave it without variants, so it draws nothing.
TEST (ArtImageVariants, RefusesVariantsItCannotUse)
{
    const auto png = ArtPictures::toPng (ArtPictures::makeSolid (4, 4, juce::Colours::red));
    const auto* bytes = static_cast<const char*> (png.getData());
    const auto size = (int) png.getSize();

    struct Case
    {
        const char* what;
        int scale;
        const char* data;
        int size;
    };

    // Each case uses a fresh picture, so a single refused setVariant must leave it with no variant
    // at all.
    const Case cases[] = {
        { "scale 0", 0, bytes, size },
        { "scale 4", 4, bytes, size },
        { "scale -1", -1, bytes, size },
        { "null bytes", 1, nullptr, size },
        { "size 0", 2, bytes, 0 },
        { "negative size", 3, bytes, -5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qk::ArtImage picture;
        picture.setVariant (c.scale, c.data, c.size);

        // With nothing usable the picture must report absence, an invalid image and a 0 by 0
        // natural size.
        EXPECT_FALSE (qk::ArtImage::isPresent (&picture));
        EXPECT_FALSE (picture.imageForScale (1.0f).isValid());
        EXPECT_EQ (picture.naturalSize(), std::make_pair (0, 0));

        auto canvas = ArtPictures::makeCanvas (8, 8);
        juce::Graphics g (canvas);
        EXPECT_FALSE (picture.draw (g, { 0.0f, 0.0f, 8.0f, 8.0f }, 1.0f, juce::RectanglePlacement::stretchToFit));
        EXPECT_FALSE (picture.drawFrame (g, { 0.0f, 0.0f, 8.0f, 8.0f }, 1.0f, 0, 1));
        EXPECT_FALSE (picture.drawRotated (g, { 0.0f, 0.0f, 8.0f, 8.0f }, 1.0f, 0.0f));
    }

    EXPECT_FALSE (qk::ArtImage::isPresent (nullptr));
}

//==============================================================================
// Decoding is lazy and happens once: an empty area decodes nothing, a draw
// decodes only the variant it needs, and a decoded variant is kept.
TEST (ArtImageDecoding, EmptyAreasDecodeNothing)
{
    ScaledPicture p ({ 1, 2 });
    auto canvas = ArtPictures::makeCanvas (8, 8);
    juce::Graphics g (canvas);

    // Zero width, zero height and negative width must all count as empty.
    const juce::Rectangle<float> emptyAreas[] = { { 0, 0, 0, 8 }, { 0, 0, 8, 0 }, { 0, 0, -3, 8 } };

    for (const auto& area : emptyAreas)
    {
        EXPECT_FALSE (p.picture.draw (g, area, 1.0f, juce::RectanglePlacement::stretchToFit));
        EXPECT_FALSE (p.picture.drawFrame (g, area, 1.0f, 0, 1));
        EXPECT_FALSE (p.picture.drawRotated (g, area, 1.0f, 0.0f));
    }

    // The bytes are spoiled only after the empty draws. Both variants reading back invalid then
    // proves that none of those draws decoded them, since a kept decode would still be valid.
    p.spoil (1);
    p.spoil (2);
    EXPECT_FALSE (p.picture.imageAt (1).isValid());
    EXPECT_FALSE (p.picture.imageAt (2).isValid());
}

TEST (ArtImageDecoding, DecodesOnlyTheNeededVariantAndKeepsIt)
{
    ScaledPicture p ({ 1, 2 });
    auto canvas = ArtPictures::makeCanvas (8, 8);
    juce::Graphics g (canvas);

    // This first draw at scale 1 may decode only variant 1. After both blocks are zeroed, scale 1
    // must still draw from the kept image while scale 2 fails on its now empty bytes.
    ASSERT_TRUE (p.picture.draw (g, { 0, 0, 8, 8 }, 1.0f, juce::RectanglePlacement::stretchToFit));

    p.spoil (1);
    p.spoil (2);

    EXPECT_TRUE (p.picture.draw (g, { 0, 0, 8, 8 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_EQ (p.chosenFor (1.0f), 1);
    EXPECT_FALSE (p.picture.draw (g, { 0, 0, 8, 8 }, 2.0f, juce::RectanglePlacement::stretchToFit));
}

TEST (ArtImageDecoding, UndecodableVariantDrawsNothingAndDoesNotFallBack)
{
    // The length 21 is the text's characters without the terminating null.
    const juce::MemoryBlock garbage ("this is not a picture", 21);
    const auto png = ArtPictures::toPng (ArtPictures::makeSolid (20, 8, juce::Colours::red));

    qk::ArtImage picture;
    picture.setVariant (1, static_cast<const char*> (garbage.getData()), (int) garbage.getSize());
    picture.setVariant (2, static_cast<const char*> (png.getData()), (int) png.getSize());

    auto canvas = ArtPictures::makeCanvas (8, 8);
    juce::Graphics g (canvas);

    // Two attempts show that a failed decode stays failed when repeated. Variant 1 still counts as
    // present and never falls back to the valid variant 2.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        EXPECT_TRUE (qk::ArtImage::isPresent (&picture));
        EXPECT_FALSE (picture.imageForScale (1.0f).isValid());
        EXPECT_FALSE (picture.draw (g, { 0, 0, 8, 8 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    }

    // Variant 2 is 20 by 8, and the natural size divides it by its scale: 10 by 4.
    EXPECT_TRUE (picture.draw (g, { 0, 0, 8, 8 }, 2.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_EQ (picture.naturalSize(), std::make_pair (10, 4));

    qk::ArtImage broken;
    broken.setVariant (3, static_cast<const char*> (garbage.getData()), (int) garbage.getSize());
    // The only variant fails to decode, so there is no size to divide and the result is 0 by 0.
    EXPECT_EQ (broken.naturalSize(), std::make_pair (0, 0));
}

TEST (ArtImageDecoding, NaturalSizeDividesTheHighestVariantDroppingRemainders)
{
    const auto png = ArtPictures::toPng (ArtPictures::makeSolid (100, 50, juce::Colours::red));
    const auto small = ArtPictures::toPng (ArtPictures::makeSolid (7, 7, juce::Colours::red));

    qk::ArtImage picture;
    picture.setVariant (1, static_cast<const char*> (small.getData()), (int) small.getSize());
    picture.setVariant (3, static_cast<const char*> (png.getData()), (int) png.getSize());

    // The size comes from the highest variant, scale 3: 100 / 3 = 33 and 50 / 3 = 16, dropping the
    // remainders. The 7 by 7 variant 1 plays no part.
    EXPECT_EQ (picture.naturalSize(), std::make_pair (33, 16));
    // Unset scales, 0 and 2 here, must read back as invalid images.
    EXPECT_FALSE (picture.imageAt (0).isValid());
    EXPECT_FALSE (picture.imageAt (2).isValid());
}

//==============================================================================
// Film strips: a strip 100 pixels wide whose column x has red value x, so
// a drawn frame names the strip columns it came from.
class ArtImageFrames : public ::testing::Test
{
protected:
    ArtImageFrames()
    {
        // Red equals the column index from 0 to 99, and green and blue stay fixed, so a pixel's
        // red value names the strip column it came from.
        png = ArtPictures::toPng (ArtPictures::makeImage (100, 4, [] (int x, int)
                                                          { return juce::Colour ((juce::uint8) x, (juce::uint8) 50, (juce::uint8) 60); }));
        // Only scale 1 is set, so every draw in these tests uses this strip unscaled by the
        // variant choice.
        strip.setVariant (1, static_cast<const char*> (png.getData()), (int) png.getSize());
    }

    juce::MemoryBlock png;
    qk::ArtImage strip;
};

TEST_F (ArtImageFrames, DrawsTheClampedFrameAndNeverTheLeftoverColumn)
{
    struct Case
    {
        int frame;
        int count;
        int firstColumn;
        int lastColumn;
    };

    // 100 / 3 = 33: frames start at 0, 33 and 66; column 99 is left over.
    const Case cases[] = {
        { 0, 3, 0, 32 },
        { 1, 3, 33, 65 },
        { 2, 3, 66, 98 },
        { -1, 3, 0, 32 },
        { 7, 3, 66, 98 },
        { 0, 1, 0, 99 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("frame " + juce::String (c.frame) + " of " + juce::String (c.count));
        // The canvas is exactly one frame wide, so the frame draws at one pixel per column, and
        // its edge pixels show its first and last columns. For example, frame 1 of 3 covers
        // columns 33 to 65, 33 wide.
        const auto width = c.lastColumn - c.firstColumn + 1;
        auto canvas = ArtPictures::makeCanvas (width, 4);
        juce::Graphics g (canvas);

        // Frame -1 must clamp to frame 0 and frame 7 to the last frame, 2. A count of 1 uses the
        // whole strip, column 99 included.
        ASSERT_TRUE (strip.drawFrame (g, { 0.0f, 0.0f, (float) width, 4.0f }, 1.0f, c.frame, c.count));
        EXPECT_EQ (canvas.getPixelAt (0, 2).getRed(), c.firstColumn);
        EXPECT_EQ (canvas.getPixelAt (width - 1, 2).getRed(), c.lastColumn);
    }
}

TEST_F (ArtImageFrames, RefusesCountsThatLeaveNoFrame)
{
    auto canvas = ArtPictures::makeCanvas (10, 4);
    juce::Graphics g (canvas);

    // A count of 0 or -1 leaves no frame, and 101 gives frames 100 / 101 = 0 pixels wide.
    for (int count : { 0, -1, 101 })
    {
        SCOPED_TRACE (count);
        EXPECT_FALSE (strip.drawFrame (g, { 0.0f, 0.0f, 10.0f, 4.0f }, 1.0f, 0, count));
    }

    // A count of 100 gives frames one pixel wide. Frame 99 is column 99, stretched across all 10
    // pixels.
    EXPECT_TRUE (strip.drawFrame (g, { 0.0f, 0.0f, 10.0f, 4.0f }, 1.0f, 99, 100));
    EXPECT_EQ (canvas.getPixelAt (5, 2).getRed(), 99);
}

//==============================================================================
// Turning: a square picture with four coloured quadrants, turned about the
// centre of the area; positive angles turn clockwise on screen.
TEST (ArtImageRotation, TurnsClockwiseAboutTheAreaCentre)
{
    // The first four cell colours serve as four distinct quadrant colours that are easy to tell
    // apart.
    const auto red = ArtPictures::cellColour (0);
    const auto green = ArtPictures::cellColour (1);
    const auto blue = ArtPictures::cellColour (2);
    const auto yellow = ArtPictures::cellColour (3);

    const auto png = ArtPictures::toPng (ArtPictures::makeImage (20, 20, [&] (int x, int y)
                                                                 { return y < 10 ? (x < 10 ? red : green) : (x < 10 ? blue : yellow); }));

    qk::ArtImage picture;
    picture.setVariant (1, static_cast<const char*> (png.getData()), (int) png.getSize());

    struct Case
    {
        float angle;
        juce::Colour topLeft, topRight, bottomRight, bottomLeft;
    };

    const auto pi = juce::MathConstants<float>::pi;
    // With y growing downwards, a quarter turn by positive pi / 2 moves the red top-left quadrant
    // to the top right, which is clockwise on screen.
    const Case cases[] = {
        { 0.0f, red, green, yellow, blue },
        { 0.5f * pi, blue, red, green, yellow },
        { pi, yellow, blue, red, green },
        { -0.5f * pi, green, yellow, blue, red },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.angle);
        // The area is twice the picture and offset, so scaling and centring
        // are part of what is checked.
        auto canvas = ArtPictures::makeCanvas (60, 60);
        juce::Graphics g (canvas);
        // The 20 by 20 picture is scaled to 40 by 40 and placed at 10, 10. The sample points at 20
        // and 40 then fall inside the four quadrants, and 5,5 and 55,55 lie outside the area.
        ASSERT_TRUE (picture.drawRotated (g, { 10.0f, 10.0f, 40.0f, 40.0f }, 1.0f, c.angle));

        EXPECT_EQ (canvas.getPixelAt (20, 20), c.topLeft);
        EXPECT_EQ (canvas.getPixelAt (40, 20), c.topRight);
        EXPECT_EQ (canvas.getPixelAt (40, 40), c.bottomRight);
        EXPECT_EQ (canvas.getPixelAt (20, 40), c.bottomLeft);
        EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt (55, 55).getAlpha(), 0);
    }
}

TEST (ArtImageRotation, KeepsProportionsWithTheWidthSpanningTheArea)
{
    const auto png = ArtPictures::toPng (ArtPictures::makeSolid (20, 10, ArtPictures::cellColour (5)));
    qk::ArtImage picture;
    picture.setVariant (1, static_cast<const char*> (png.getData()), (int) png.getSize());

    auto canvas = ArtPictures::makeCanvas (40, 40);
    juce::Graphics g (canvas);
    // At angle 0 the 20 by 10 picture takes the area's full 40 width, so it is scaled by 2 to a
    // height of 20.
    ASSERT_TRUE (picture.drawRotated (g, { 0.0f, 0.0f, 40.0f, 40.0f }, 1.0f, 0.0f));

    // 40 wide and 20 high, centred: rows 10 to 29.
    EXPECT_EQ (canvas.getPixelAt (20, 8).getAlpha(), 0);
    // These samples sit just inside the band's left and right ends, on rows 11 and 28.
    EXPECT_EQ (ArtPictures::cellIndexOf (canvas.getPixelAt (1, 11)), 5);
    EXPECT_EQ (ArtPictures::cellIndexOf (canvas.getPixelAt (38, 28)), 5);
    EXPECT_EQ (canvas.getPixelAt (20, 31).getAlpha(), 0);
}
} // namespace
