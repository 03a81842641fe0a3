// The fallback's own drawing: the bed mark (inside its area, tipped with the
// foot end up, not drawn without an area) and the mint ring over the drawn
// knob (its radius and thickness, bipolar from the middle, absent on a
// disabled knob).

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include <gtest/gtest.h>

namespace
{
juce::Rectangle<int> inkBounds (const juce::Image& picture)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

//==============================================================================
TEST (BedMark, StaysNearItsAreaWithTheFootEndRaised)
{
    const juce::Rectangle<float> area { 410.0f, 76.0f, 96.0f, 44.0f };
    juce::Image picture (juce::Image::ARGB, 600, 400, true);
    {
        juce::Graphics g (picture);
        VellamorEditor::drawMarkIcon (g, area, VellamorEditor::mint);
    }

    // The 8 degree tip lets the head-end wheel dip a few pixels below.
    const auto ink = inkBounds (picture);
    EXPECT_TRUE (area.expanded (6.0f).contains (ink.toFloat())) << ink.toString();
    EXPECT_GT (ink.getWidth(), 85);

    // The wheels are the lowest ink on each side: the head end is lower.
    const auto lowestInk = [&] (int fromX, int toX)
    {
        for (int y = picture.getHeight() - 1; y >= 0; --y)
            for (int x = fromX; x < toX; ++x)
                if (picture.getPixelAt (x, y).getAlpha() > 128)
                    return y;
        return -1;
    };
    EXPECT_GT (lowestInk (410, 458), lowestInk (458, 506) + 4);

    // The pillow, in the brighter mint, lies at the head end.
    const auto pillow = RenderCheck::pixelsOf (picture, VellamorEditor::mint.brighter (0.4f));
    ASSERT_FALSE (pillow.isEmpty());
    for (const auto p : pillow)
        EXPECT_LT (p.x, 450);

    EXPECT_FALSE (RenderCheck::pixelsOf (picture, VellamorEditor::mint).isEmpty());
}

TEST (BedMark, FallbackPaintsItOnlyWithAnArea)
{
    for (const auto width : { 96.0f, 0.0f })
    {
        SCOPED_TRACE (width);
        EditorHarness h;
        h.art.withhold ("stand").setLayout ("mark", { 410.0f, 76.0f, width, 44.0f });
        h.open();

        EXPECT_EQ (RenderCheck::pixelsOf (h.render (600, 400), VellamorEditor::mint.brighter (0.4f)).isEmpty(), width == 0.0f);
    }
}

//==============================================================================
// The ring: radius r = half the smaller side 6 pixels in, thickness
// max(0.14 r, 3) drawn 1 pixel wider, on a circle of radius r - thickness/2.
class MintRing : public testing::Test
{
protected:
    VellamorEditor::MintKnobLook look;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    juce::Image draw (int size, float sliderPos)
    {
        juce::Image picture (juce::Image::ARGB, size, size, true);
        juce::Graphics g (picture);
        const auto angles = slider.getRotaryParameters();
        look.drawRotarySlider (g, 0, 0, size, size, sliderPos, angles.startAngleRadians, angles.endAngleRadians, slider);
        return picture;
    }

    static juce::Range<float> distances (const juce::Array<juce::Point<int>>& pixels, juce::Point<float> centre)
    {
        juce::Range<float> range;

        for (int i = 0; i < pixels.size(); ++i)
        {
            const auto d = (pixels[i].toFloat() + juce::Point<float> (0.5f, 0.5f)).getDistanceFrom (centre);
            range = i == 0 ? juce::Range<float> (d, d) : range.getUnionWith (d);
        }

        return range;
    }
};

TEST_F (MintRing, RingHasItsRadiusAndThickness)
{
    const struct
    {
        int size;
        float centre, arcRadius, strokeWidth;
    } cases[] = {
        { 112, 56.0f, 46.5f, 8.0f },
        { 40, 20.0f, 12.5f, 4.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        const auto picture = draw (c.size, 1.0f);
        const auto centre = juce::Point<float> (c.centre, c.centre);

        for (const auto colour : { VellamorEditor::mint, VellamorEditor::mintDeep })
        {
            const auto pixels = RenderCheck::pixelsOf (picture, colour);
            ASSERT_FALSE (pixels.isEmpty());

            // Solid pixels lie within the stroke; the innermost and outermost
            // reach its edges.
            const auto range = distances (pixels, centre);
            const auto inner = c.arcRadius - c.strokeWidth * 0.5f;
            const auto outer = c.arcRadius + c.strokeWidth * 0.5f;
            EXPECT_GE (range.getStart(), inner - 0.01f);
            EXPECT_LE (range.getEnd(), outer + 0.01f);
            EXPECT_LT (range.getStart(), inner + 1.0f);
            EXPECT_GT (range.getEnd(), outer - 1.0f);
        }
    }
}

TEST_F (MintRing, ValueArcGrowsFromTheMiddleTowardsTheValue)
{
    const struct
    {
        float sliderPos;
        bool left, right; // where mint pixels are, either side of the top
    } cases[] = {
        { 0.5f, false, false },
        { 1.0f, false, true },
        { 0.0f, true, false },
        { 0.6f, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sliderPos);
        const auto picture = draw (112, c.sliderPos);
        const auto mint = RenderCheck::pixelsOf (picture, VellamorEditor::mint);

        // The rounded cap at the middle reaches half a stroke across the top.
        const auto onLeft = std::any_of (mint.begin(), mint.end(), [] (auto p)
                                         { return p.x < 56 - 5; });
        const auto onRight = std::any_of (mint.begin(), mint.end(), [] (auto p)
                                          { return p.x > 56 + 5; });
        EXPECT_EQ (onLeft, c.left);
        EXPECT_EQ (onRight, c.right);
        EXPECT_FALSE (RenderCheck::pixelsOf (picture, VellamorEditor::mintDeep).isEmpty());
    }
}

TEST_F (MintRing, DisabledKnobHasNoRing)
{
    slider.setEnabled (false);
    const auto picture = draw (112, 1.0f);

    EXPECT_TRUE (RenderCheck::pixelsOf (picture, VellamorEditor::mint).isEmpty());
    EXPECT_TRUE (RenderCheck::pixelsOf (picture, VellamorEditor::mintDeep).isEmpty());
    EXPECT_FALSE (inkBounds (picture).isEmpty());
}

} // namespace
